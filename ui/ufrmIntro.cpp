#include "ui/ufrmIntro.h"

#include <QKeyEvent>
#include <QTextBlockFormat>
#include <QTextCursor>

#include "ui/Application.h"
#include "ui/ui_ufrmIntro.h"

TfrmIntro* frmIntro = nullptr;

TfrmIntro::TfrmIntro(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfrmIntro>()) {
  ui->setupUi(this);
  ui->richIntro->document()->setDocumentMargin(0);
  // Every line of the welcome text as tall as its font, as the box is drawn
  // for: some fonts' text layout adds a pixel that would push the last line
  // out of the box.
  QTextCursor text(ui->richIntro->document());
  text.select(QTextCursor::Document);
  QTextBlockFormat lines;
  lines.setLineHeight(ui->richIntro->fontMetrics().height(), QTextBlockFormat::FixedHeight);
  text.mergeBlockFormat(lines);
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
