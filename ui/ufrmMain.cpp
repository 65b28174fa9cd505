#include "ui/ufrmMain.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QListWidget>
#ifndef _WIN32
#include <QDesktopServices>
#include <QUrl>
#endif

#include "engine/FileSystem.h"
#include "engine/PhraseComposer.h"
#include "engine/WordFileLocation.h"
#include "ui/Application.h"
#include "ui/AuthorSettings.h"
#include "ui/ErrorBox.h"
#include "ui/FittingFont.h"
#include "ui/FixedHeightRows.h"
#include "ui/TopLevelWindow.h"
#include "ui/ufrmIntro.h"
#include "ui/ui_ufrmMain.h"

#ifdef _WIN32
// windows.h last: its macros clash with Qt's names.
#include <windows.h>
#endif

TfrmMain* frmMain = nullptr;
std::string appPath;
std::unique_ptr<rugo::TIniFile> iniFile;

namespace {

QString FromEngine(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The e-mail link's target: the author's name, its blanks as %20, then the
// address in angle brackets.
QString MailTarget() {
  QString target = QStringLiteral("mailto:") + QString::fromUtf8(rugo::kAuthorName);
  target.replace(QLatin1Char(' '), QStringLiteral("%20"));
  return target + QStringLiteral(" <") + QString::fromUtf8(rugo::kAuthorEmail) + QLatin1Char('>');
}

QString WebTarget() { return QString::fromUtf8(rugo::kAuthorWeb); }

// Hands `target` to the system to open; what comes of it is not examined.
void OpenTarget(QWidget& owner, const QString& target) {
#ifdef _WIN32
  // The target as written, the window as the owner of anything the shell
  // asks, and the program that opens it shown and active.
  ShellExecuteW(reinterpret_cast<HWND>(owner.winId()),  // NOLINT(performance-no-int-to-ptr)
                L"open", reinterpret_cast<const wchar_t*>(target.utf16()), nullptr, nullptr,
                SW_SHOW);
#else
  Q_UNUSED(owner);
  QDesktopServices::openUrl(QUrl(target));
#endif
}

// Screen readers see the main window as a window, not as a plain pane.
QAccessibleInterface* MainWindowInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("TfrmMain")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
  }
  return nullptr;
}

// The room a label has: up to `right`, and down to the next control below it
// (`bottom`).
TextRoom LabelRoom(const QLabel* label, int right, int bottom) {
  return {label->text(), {right - label->x(), bottom - label->y()}};
}

}  // namespace

// A single, fixed border with the system menu and the minimise box: on
// Windows a thin frame, not a sizing one (Windows then draws the maximise box
// greyed).
TfrmMain::TfrmMain(QWidget* parent, std::string wordFileDirectory, SeedClock clock)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TfrmMain>()),
      wordFileDirectory_(std::move(wordFileDirectory)),
      clock_(clock) {
  QAccessible::installFactory(MainWindowInterface);
  ui->setupUi(this);
  ui->lblMail->setText(QString::fromUtf8(rugo::kAuthorEmail));
  ui->lblWeb->setText(QString::fromUtf8(rugo::kAuthorWeb));
  ui->lblAboutTest3->setText(QString::fromUtf8(rugo::kCredits));
  ui->lblMail->setAccessibleDescription(MailTarget());
  ui->lblWeb->setAccessibleDescription(WebTarget());
  // Each control is announced by its caption.
  for (const QLabel* label : findChildren<QLabel*>()) {
    if (QWidget* control = label->buddy()) control->setAccessibleName(label->text());
  }
  const int margin = width() - ui->lbl5->x();
  SetWindowFont(*this,
                FittingFont(font(), {LabelRoom(ui->lbl5, margin, ui->cmbSize->y()),
                                     LabelRoom(ui->Label1, margin, ui->editGadost->y()),
                                     LabelRoom(ui->lbl4, margin, ui->lstList->y()),
                                     LabelRoom(ui->lbl1, ui->lblMail->x(), ui->lbl2->y()),
                                     LabelRoom(ui->lbl2, ui->lblWeb->x(), ui->lblAboutTest3->y()),
                                     LabelRoom(ui->lblMail, margin, ui->lblWeb->y()),
                                     LabelRoom(ui->lblWeb, margin, ui->lblAboutTest3->y()),
                                     LabelRoom(ui->lblAboutTest3, margin, height()),
                                     {ui->spbNew->text(), ui->spbNew->size() - QSize(6, 0)}}));
  for (QLabel* label : findChildren<QLabel*>()) label->adjustSize();
  // The history's rows are 13 pixels high, as the window is drawn for,
  // whatever room the style would give them.
  constexpr int kItemHeight = 13;
  ui->lstList->setItemDelegate(new FixedHeightRows(kItemHeight, ui->lstList));
  // The history keeps its current line in view as the user moves it (its
  // own scrolling after the current line is off: a line added must not
  // scroll it).
  QListWidget* history = ui->lstList;
  connect(history->selectionModel(), &QItemSelectionModel::currentChanged, history,
          [history](const QModelIndex& current) {
            if (current.isValid()) history->scrollTo(current);
          });
  connect(ui->lblMail, &LinkLabel::clicked, this, &TfrmMain::lblMailClick);
  connect(ui->lblWeb, &LinkLabel::clicked, this, &TfrmMain::lblWebClick);
  connect(ui->spbNew, &QToolButton::clicked, this, &TfrmMain::spbNewClick);
  ui->lstList->setFocus();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  PrepareTopLevelWindow(*this);
  // An exception from here is shown in the exception box, and the window is
  // shown all the same.
  FormShow();
}

void TfrmMain::FormShow() {
  appPath = wordFileDirectory_.empty() ? TApplication::ExecutableDirectory() : wordFileDirectory_;
  iniFile = std::make_unique<rugo::TIniFile>(rugo::WordFileFor(appPath));

  if (!rugo::IsRegularFile(iniFile->FileName())) {
    ShowErrorBox(QStringLiteral("Ошибочка"), QStringLiteral("Не найден файл с матом"));
    RequestClose();
  }

  if (frmIntro->exec() != TfrmIntro::kConfirmed) RequestClose();

  ui->cmbSize->clear();
  ui->cmbSize->setCurrentText(QString());
  for (const std::string& name : rugo::LoadSizeNames(*iniFile->Current())) {
    ui->cmbSize->addItem(FromEngine(name));
  }
  ui->cmbSize->setCurrentIndex(ui->cmbSize->count() > 0 ? 0 : -1);

  random_.SeedRandom(clock_());
}

void TfrmMain::spbNewClick() {
  ui->editGadost->setText(QString());
  const int sizeNumber = ui->cmbSize->currentIndex() + 1;
  // The whole phrase from one version of the file, looked at once, now.
  const auto version = iniFile->Current();
  ui->editGadost->setText(FromEngine(rugo::ComposePhrase(*version, sizeNumber, random_)));
  // A new text is shown from its start, as a Windows edit box shows it.
  ui->editGadost->setCursorPosition(0);
  ui->lstList->addItem(ui->editGadost->text());
}

void TfrmMain::lblMailClick() { OpenTarget(*this, MailTarget()); }

void TfrmMain::lblWebClick() { OpenTarget(*this, WebTarget()); }

void TfrmMain::RequestClose() {
  // Start-up goes on: the close is queued, and happens when an event loop
  // next runs (the age question's, when it follows), which ends the program.
  // Until then the window is kept off the screen.
  closeRequested_ = true;
  setAttribute(Qt::WA_DontShowOnScreen);
  QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing the main window ends the program, the age question included.
  QCoreApplication::quit();
}
