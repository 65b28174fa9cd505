#include "ui/ufrmIntro.h"

#include <QKeyEvent>

#include "ui/Application.h"
#include "ui/ui_ufrmIntro.h"

TfrmIntro* frmIntro = nullptr;

TfrmIntro::TfrmIntro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfrmIntro>()) {
  ui->setupUi(this);
  ui->richIntro->document()->setDocumentMargin(0);
  for (QLabel* label : {ui->Label1, ui->Label2}) label->adjustSize();
  connect(ui->sbpYes, &QToolButton::clicked, this, &TfrmIntro::sbpYesClick);
  connect(ui->spbNo, &QToolButton::clicked, this, &TfrmIntro::spbNoClick);
}

TfrmIntro::~TfrmIntro() = default;

void TfrmIntro::reject() { done(kRefused); }

void TfrmIntro::sbpYesClick() { done(kConfirmed); }

void TfrmIntro::spbNoClick() { done(kRefused); }

void TfrmIntro::showEvent(QShowEvent* event) {
  CentreOnScreen(*this);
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
