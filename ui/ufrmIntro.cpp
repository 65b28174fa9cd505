#include "ui/ufrmIntro.h"

#include <QIcon>
#include <QKeyEvent>
#include <QWindow>

#include "ui/FittingFont.h"
#include "ui/TopLevelWindow.h"
#include "ui/ui_ufrmIntro.h"

TfrmIntro* frmIntro = nullptr;

TfrmIntro::TfrmIntro(QWidget* parent)
    : QDialog(parent, kDialogFrame), ui(std::make_unique<Ui::TfrmIntro>()) {
  ui->setupUi(this);
  ui->richIntro->document()->setDocumentMargin(0);
  // The welcome text's 13 lines, 13 pixels apart, fill its box when no line
  // wraps; the warning reaches up to the buttons.
  constexpr int kLineHeight = 13;
  const int buttons = ui->sbpYes->x();
  const QSize buttonText = ui->sbpYes->size() - QSize(6, 0);
  SetWindowFont(
      *this,
      FittingFont(
          font(),
          {{ui->richIntro->toPlainText(), ui->richIntro->size(), kLineHeight},
           {ui->Label2->text(), {buttons - ui->Label2->x(), ui->Label1->y() - ui->Label2->y()}},
           {ui->Label1->text(), {buttons - ui->Label1->x(), height() - ui->Label1->y()}},
           {ui->sbpYes->text(), buttonText},
           {ui->spbNo->text(), buttonText}}));
  SetLineHeight(*ui->richIntro->document(), kLineHeight);
  for (QLabel* label : {ui->Label1, ui->Label2}) label->adjustSize();
  connect(ui->sbpYes, &QToolButton::clicked, this, &TfrmIntro::sbpYesClick);
  connect(ui->spbNo, &QToolButton::clicked, this, &TfrmIntro::spbNoClick);
}

TfrmIntro::~TfrmIntro() = default;

void TfrmIntro::reject() { done(kRefused); }

void TfrmIntro::sbpYesClick() { done(kConfirmed); }

void TfrmIntro::spbNoClick() { done(kRefused); }

void TfrmIntro::showEvent(QShowEvent* event) {
  PrepareTopLevelWindow(*this);
#ifdef _WIN32
  // A dialog frame shows no icon in its caption unless it is given one, and
  // Qt gives every window the application's.
  windowHandle()->setIcon(QIcon());
#endif
  QDialog::showEvent(event);
}

void TfrmIntro::keyPressEvent(QKeyEvent* event) {
  // The buttons take no focus and neither is a default or cancel button:
  // Esc and Enter do nothing here.
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
