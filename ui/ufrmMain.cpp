#include "ui/ufrmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QUrl>

#include "engine/FileState.h"
#include "engine/PhraseComposer.h"
#include "ui/Application.h"
#include "ui/AuthorSettings.h"
#include "ui/ufrmIntro.h"
#include "ui/ui_ufrmMain.h"

TfrmMain* frmMain = nullptr;
std::string appPath;
std::unique_ptr<rugo::TIniFile> iniFile;

namespace {

QString FromEngine(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent, std::string wordFileDirectory)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfrmMain>()),
      wordFileDirectory_(std::move(wordFileDirectory)) {
  ui->setupUi(this);
  ui->lblMail->setText(QString::fromUtf8(rugo::kAuthorEmail));
  ui->lblWeb->setText(QString::fromUtf8(rugo::kAuthorWeb));
  ui->lblAboutTest3->setText(QString::fromUtf8(rugo::kCredits));
  for (QLabel* label : findChildren<QLabel*>()) label->adjustSize();
  ui->lblMail->installEventFilter(this);
  ui->lblWeb->installEventFilter(this);
  connect(ui->spbNew, &QToolButton::clicked, this, &TfrmMain::spbNewClick);
  ui->lstList->setFocus();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  CentreOnScreen(*this);
  // An exception from here is shown in the exception box, and the window is
  // shown all the same.
  FormShow();
}

void TfrmMain::FormShow() {
  appPath = wordFileDirectory_.empty() ? TApplication::ExecutableDirectory() : wordFileDirectory_;
  iniFile = std::make_unique<rugo::TIniFile>(appPath + "rugo.ini");

  if (!rugo::IsRegularFile(iniFile->FileName())) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибочка"),
                    QStringLiteral("Не найден файл с матом"), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    RequestClose();
  }

  if (frmIntro->exec() != TfrmIntro::kConfirmed) RequestClose();

  ui->cmbSize->clear();
  ui->cmbSize->setCurrentText(QString());
  for (const std::string& name : rugo::LoadSizeNames(*iniFile)) {
    ui->cmbSize->addItem(FromEngine(name));
  }
  ui->cmbSize->setCurrentIndex(ui->cmbSize->count() > 0 ? 0 : -1);

  random_.SeedRandom(rugo::ClockSeed());
}

void TfrmMain::spbNewClick() {
  ui->editGadost->setText(QString());
  const int sizeNumber = ui->cmbSize->currentIndex() + 1;
  ui->editGadost->setText(FromEngine(rugo::ComposePhrase(*iniFile, sizeNumber, random_)));
  ui->lstList->addItem(ui->editGadost->text());
}

void TfrmMain::lblMailClick() {
  QString target = QStringLiteral("mailto:") + QString::fromUtf8(rugo::kAuthorName);
  target.replace(QLatin1Char(' '), QStringLiteral("%20"));
  target += QStringLiteral(" <") + QString::fromUtf8(rugo::kAuthorEmail) + QLatin1Char('>');
  QDesktopServices::openUrl(QUrl(target));
}

void TfrmMain::lblWebClick() {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(rugo::kAuthorWeb)));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const auto* label = static_cast<QWidget*>(watched);
    if (label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
      if (watched == ui->lblMail) lblMailClick();
      if (watched == ui->lblWeb) lblWebClick();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmMain::RequestClose() {
  // Like a close request on the original: it takes effect when an event loop
  // next takes it from the queue, and the window never appears meanwhile.
  closeRequested_ = true;
  setAttribute(Qt::WA_DontShowOnScreen);
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing the main window ends the program, the age question included.
  QCoreApplication::quit();
}
