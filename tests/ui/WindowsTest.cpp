// The windows, driven in-process as a user would drive them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QProxyStyle>
#include <QResource>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "ui/Application.h"
#include "ui/AuthorSettings.h"
#include "ui/QtTranslation.h"
#include "ui/ufrmIntro.h"
#include "ui/ufrmMain.h"

namespace {

using rugo::test::TempDir;

template <class T>
T* Child(QWidget* window, const char* name) {
  T* child = window->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Runs `act` on the first modal window that appears, from inside its own
// event loop; gives up after ten seconds.
void OnNextModal(const std::function<void(QWidget*)>& act) {
  auto* timer = new QTimer;
  const auto started = std::chrono::steady_clock::now();
  QObject::connect(timer, &QTimer::timeout, [timer, act, started] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(modal);
    } else if (std::chrono::steady_clock::now() - started > std::chrono::seconds(10)) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no modal window appeared";
      QApplication::closeAllWindows();
    }
  });
  timer->start(5);
}

// What a message box showed before OK was pressed on it.
struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool okHasIcon = true;
  int width = 0;
};

// Presses OK on the next message box, noting what it showed in `seen`.
void AcceptNextBox(SeenBox& seen) {
  OnNextModal([&seen](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    // As laid out once its events are done.
    QCoreApplication::processEvents();
    seen = {box->windowTitle(),     box->text(),          box->icon(),
            box->standardButtons(), !ok->icon().isNull(), box->width()};
    ok->click();
  });
}

void Click(QWidget* window, const char* button) {
  QTest::mouseClick(Child<QToolButton>(window, button), Qt::LeftButton);
}

// One slot of one fragment in each of two sizes, and a section 0.
constexpr const char* kWordFile =
    "[config]\ncount=2\n[1]\nname=Первый\ncount=2\n[1.1]\n1=a\n[1.2]\n1=b\n"
    "[2]\nname=Второй\ncount=1\n[2.1]\n1=\"second \"\n[0]\ncount=1\n[0.1]\n1=zero\n";

class UrlCatcher : public QObject {
  Q_OBJECT
 public slots:
  void open(const QUrl& url) { urls << url; }

 public:
  QList<QUrl> urls;
};

class Windows : public ::testing::Test {
 protected:
  Windows() : intro(), main(nullptr, dir.Path().string() + "/") { frmIntro = &intro; }
  ~Windows() override { frmIntro = nullptr; }

  // Shows the main window as the event loop does at start-up and runs the
  // loop until the program would end.
  int RunToTheEnd() {
    QMetaObject::invokeMethod(&main, "show", Qt::QueuedConnection);
    return QApplication::exec();
  }

  // Starts up, answering the age question with `button`.
  void StartUp(const char* button) {
    OnNextModal([button](QWidget* dialog) { Click(dialog, button); });
    main.show();
  }

  QString EditText() { return Child<QLineEdit>(&main, "editGadost")->text(); }
  QStringList History() {
    QStringList lines;
    auto* list = Child<QListWidget>(&main, "lstList");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }

  TempDir dir;
  TfrmIntro intro;
  TfrmMain main;
};

TEST_F(Windows, AgeDialogAnswers) {
  struct Case {
    const char* what;
    std::function<void(QDialog*)> act;
    int result;
  };
  const Case cases[] = {
      {"yes", [](QDialog* d) { Click(d, "sbpYes"); }, 10},
      {"no", [](QDialog* d) { Click(d, "spbNo"); }, 2},
      {"close box", [](QDialog* d) { d->close(); }, 2},
      {"Esc and Enter do nothing",
       [](QDialog* d) {
         for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
           QTest::keyClick(d, key);
         }
         EXPECT_TRUE(d->isVisible());
         Click(d, "sbpYes");
       },
       10},
  };
  EXPECT_EQ(intro.windowTitle(), QStringLiteral("Вступление"));
  EXPECT_FALSE(Child<QWidget>(&intro, "richIntro")->isEnabled());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnNextModal([&](QWidget* w) { c.act(static_cast<QDialog*>(w)); });
    EXPECT_EQ(intro.exec(), c.result);
    EXPECT_FALSE(intro.isVisible());
  }
}

// A path where no word file can be read as one: the box, then the end.
struct NoWordFileCase {
  const char* name;
  std::function<void(const TempDir&)> make;
};

void PrintTo(const NoWordFileCase& c, std::ostream* out) { *out << c.name; }

class NoUsableWordFile : public Windows, public ::testing::WithParamInterface<NoWordFileCase> {};

TEST_P(NoUsableWordFile, ShowsTheBoxThenEnds) {
  GetParam().make(dir);
  SeenBox box;
  AcceptNextBox(box);
  EXPECT_EQ(RunToTheEnd(), 0);
  EXPECT_EQ(box.caption, QStringLiteral("Ошибочка"));
  EXPECT_EQ(box.text, QStringLiteral("Не найден файл с матом"));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QMessageBox::Ok);
  // The age question closed by itself, refused, and the window never showed.
  EXPECT_EQ(intro.result(), TfrmIntro::kRefused);
  EXPECT_TRUE(main.CloseRequested());
  EXPECT_FALSE(main.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, NoUsableWordFile,
                         ::testing::Values(NoWordFileCase{"Missing", [](const TempDir&) {}},
                                           NoWordFileCase{"DirectoryOfItsName",
                                                          [](const TempDir& dir) {
                                                            std::filesystem::create_directory(
                                                                dir.File("rugo.ini"));
                                                          }}),
                         [](const ::testing::TestParamInfo<NoWordFileCase>& info) {
                           return info.param.name;
                         });

TEST_F(Windows, RefusalEnds) {
  dir.Write("rugo.ini", kWordFile);
  OnNextModal([](QWidget* dialog) { Click(dialog, "spbNo"); });
  EXPECT_EQ(RunToTheEnd(), 0);
  EXPECT_TRUE(main.CloseRequested());
  EXPECT_FALSE(main.isVisible());
}

TEST_F(Windows, ConfirmationLoadsSizesAndPressesMakePhrases) {
  dir.Write("rugo.ini", kWordFile);
  StartUp("sbpYes");
  EXPECT_FALSE(main.CloseRequested());
  EXPECT_EQ(main.windowTitle(), QStringLiteral("Ругоплет v1.1"));
  auto* sizes = Child<QComboBox>(&main, "cmbSize");
  ASSERT_EQ(sizes->count(), 2);
  EXPECT_EQ(sizes->itemText(0), QStringLiteral("Первый"));
  EXPECT_EQ(sizes->itemText(1), QStringLiteral("Второй"));
  EXPECT_EQ(sizes->currentIndex(), 0);

  Click(&main, "spbNew");
  EXPECT_EQ(EditText(), QStringLiteral("ab"));
  Click(&main, "spbNew");
  EXPECT_EQ(History(), (QStringList{"ab", "ab"}));

  // What the user types is overwritten by the next press; no key makes a
  // phrase.
  auto* edit = Child<QLineEdit>(&main, "editGadost");
  QTest::keyClicks(edit, "typed");
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(Child<QListWidget>(&main, "lstList"), Qt::Key_Enter);
  EXPECT_EQ(History().size(), 2);
  sizes->setCurrentIndex(1);
  Click(&main, "spbNew");
  EXPECT_EQ(EditText(), QStringLiteral("second "));
  EXPECT_EQ(History(), (QStringList{"ab", "ab", "second "}));

  // The slots are read afresh at every press.
  dir.Write("rugo.ini", "[config]\ncount=2\n[2]\ncount=1\n[2.1]\n1=edited\n");
  Click(&main, "spbNew");
  EXPECT_EQ(EditText(), QStringLiteral("edited"));
}

// The seed the next window's clock gives.
std::uint32_t nextSeed = 0;
std::uint32_t SetClock() { return nextSeed; }

// The program seeds its random source from the clock at start-up as rugo
// seeds it from --seed: the same phrases, press after press, in every size.
TEST_F(Windows, PhrasesAreThoseOfRugoWithTheClockAsSeed) {
  // Slots of several fragments each, of different counts.
  const std::string file =
      dir.Write("words.ini",
                "[config]\ncount=2\n[1]\nname=Первый\ncount=3\n"
                "[1.1]\ncount=5\n1=а\n2=б\n3=в\n4=г\n5=д\n"
                "[1.2]\ncount=7\n1=1\n2=2\n3=3\n4=4\n5=5\n6=6\n7=7\n"
                "[1.3]\ncount=3\n1=x\n2=y\n3=z\n"
                "[2]\nname=Второй\ncount=2\n[2.1]\ncount=4\n1=p\n2=q\n3=r\n4=s\n"
                "[2.2]\ncount=6\n1=A\n2=B\n3=C\n4=D\n5=E\n6=F\n");
  std::filesystem::copy_file(file, dir.File("rugo.ini"));
  constexpr int kPresses = 40;
  for (const std::uint32_t seed : {0U, 1U, 1700000000U, 4294967295U}) {
    for (const int size : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", size " << size);
      nextSeed = seed;
      TfrmMain window(nullptr, dir.Path().string() + "/", SetClock);
      OnNextModal([](QWidget* dialog) { Click(dialog, "sbpYes"); });
      window.show();
      Child<QComboBox>(&window, "cmbSize")->setCurrentIndex(size - 1);
      for (int press = 0; press < kPresses; ++press) Click(&window, "spbNew");
      std::string shown;
      auto* list = Child<QListWidget>(&window, "lstList");
      for (int i = 0; i < list->count(); ++i) shown += list->item(i)->text().toStdString() + '\n';

      const rugo::test::Outcome rugo = rugo::test::RunProgram(
          RUGO_EXECUTABLE, {"--file", file, "--seed", std::to_string(seed), "--size",
                            std::to_string(size), "--count", std::to_string(kPresses)});
      ASSERT_EQ(rugo.status, 0) << rugo.err;
      EXPECT_EQ(shown, rugo.out);
      window.close();
    }
  }
}

// Twelve sizes, each of one slot with one phrase far wider than the edit box.
std::string TwelveSizes() {
  std::string file = "[config]\ncount=12\n";
  for (int size = 1; size <= 12; ++size) {
    const std::string k = std::to_string(size);
    file.append("[").append(k).append("]\nname=Размер ").append(k);
    file.append("\ncount=1\n[").append(k).append(".1]\n1=Начало ").append(k);
    file.append(60, '-').append(" конец\n");
  }
  return file;
}

TEST_F(Windows, SizeListOpensBelowItsFieldWithEightRowsThatScroll) {
  dir.Write("rugo.ini", TwelveSizes());
  StartUp("sbpYes");
  auto* sizes = Child<QComboBox>(&main, "cmbSize");
  ASSERT_EQ(sizes->count(), 12);
  sizes->showPopup();
  QAbstractItemView* rows = sizes->view();
  const QWidget* list = rows->window();
  ASSERT_TRUE(list->isVisible());
  const QRect field(sizes->mapToGlobal(QPoint()), sizes->size());
  EXPECT_EQ(list->geometry().top(), field.bottom() + 1);
  EXPECT_EQ(list->geometry().left(), field.left());
  EXPECT_EQ(list->width(), field.width());
  for (int row = 0; row < 12; ++row) {
    EXPECT_EQ(rows->visualRect(rows->model()->index(row, 0)).height(), 13) << row;
  }
  // Eight whole rows and no more, the first item at the top.
  EXPECT_EQ(rows->viewport()->height(), 8 * 13);
  EXPECT_EQ(rows->indexAt(QPoint(1, 1)).row(), 0);
  EXPECT_EQ(rows->indexAt(QPoint(1, 8 * 13 - 1)).row(), 7);
  // The rest is reached by scrolling.
  QScrollBar* scroll = rows->verticalScrollBar();
  EXPECT_TRUE(scroll->isVisible());
  scroll->setValue(scroll->maximum());
  EXPECT_EQ(rows->indexAt(QPoint(1, 8 * 13 - 1)).row(), 11);
  EXPECT_EQ(rows->indexAt(QPoint(1, 1)).row(), 4);
  sizes->hidePopup();
  EXPECT_EQ(sizes->currentIndex(), 0);
}

TEST_F(Windows, MainWindowKeyboardHistoryAndLongPhrases) {
  dir.Write("rugo.ini", TwelveSizes());
  StartUp("sbpYes");
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  auto* history = Child<QListWidget>(&main, "lstList");
  auto* sizes = Child<QComboBox>(&main, "cmbSize");
  auto* edit = Child<QLineEdit>(&main, "editGadost");

  // Focus starts on the history; Tab and Shift+Tab go round the three
  // controls, passing over the button and the labels.
  EXPECT_EQ(QApplication::focusWidget(), history);
  const QWidget* forward[] = {sizes, edit, history, sizes};
  for (const QWidget* next : forward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
  const QWidget* backward[] = {history, edit, sizes, history};
  for (const QWidget* next : backward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }

  // A phrase wider than the edit box is shown from its start, also when the
  // edit box has the focus and the user typed into it.
  struct Press {
    const char* what;
    QWidget* focus;
  };
  const Press presses[] = {{"focus on the history", history}, {"focus in the edit box", edit}};
  for (const Press& press : presses) {
    SCOPED_TRACE(press.what);
    press.focus->setFocus();
    if (press.focus == edit) QTest::keyClicks(edit, "typed");
    Click(&main, "spbNew");
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
    EXPECT_EQ(edit->cursorPosition(), 0);
  }

  // Clicking a history item selects it and changes nothing else.
  const QString phrase = edit->text();
  QTest::mouseClick(history->viewport(), Qt::LeftButton, {},
                    history->visualItemRect(history->item(1)).center());
  EXPECT_EQ(history->currentRow(), 1);
  EXPECT_EQ(history->selectedItems(), QList<QListWidgetItem*>{history->item(1)});
  EXPECT_EQ(edit->text(), phrase);
  EXPECT_EQ(history->count(), 2);
  EXPECT_EQ(sizes->currentIndex(), 0);

  // Lines added past the visible part neither scroll the list nor move the
  // selection.
  for (int press = 0; press < 30; ++press) Click(&main, "spbNew");
  EXPECT_EQ(history->count(), 32);
  QCoreApplication::processEvents();  // the list lays its lines out later
  EXPECT_TRUE(history->verticalScrollBar()->isVisible());
  EXPECT_EQ(history->verticalScrollBar()->value(), 0);
  EXPECT_EQ(history->currentRow(), 1);
  EXPECT_EQ(history->selectedItems(), QList<QListWidgetItem*>{history->item(1)});
}

// The history follows its current line as the keys move it, and a line added
// scrolls it neither to the new line nor to the current one.
TEST_F(Windows, HistoryKeysKeepTheCurrentLineInView) {
  dir.Write("rugo.ini", TwelveSizes());
  StartUp("sbpYes");
  QApplication::setActiveWindow(&main);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  auto* history = Child<QListWidget>(&main, "lstList");
  for (int press = 0; press < 40; ++press) Click(&main, "spbNew");
  QCoreApplication::processEvents();
  history->setFocus();
  const auto inView = [history] {
    const QRect line = history->visualItemRect(history->currentItem());
    return line.top() >= 0 && line.bottom() < history->viewport()->height();
  };
  const int last = history->count() - 1;
  // 11 lines of 13 pixels are in view at once.
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int times;
    int row;
  };
  const Step steps[] = {
      {Qt::Key_Down, {}, 15, 14},
      {Qt::Key_End, {}, 1, last},
      {Qt::Key_Home, {}, 1, 0},
      {Qt::Key_PageDown, {}, 2, -1},
      {Qt::Key_End, Qt::ControlModifier, 1, last},
      {Qt::Key_PageUp, {}, 1, -1},
      {Qt::Key_Up, {}, 12, -1},
      {Qt::Key_Home, Qt::ControlModifier, 1, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
    const int before = history->currentRow();
    for (int i = 0; i < step.times; ++i) QTest::keyClick(history, step.key, step.modifiers);
    if (step.row >= 0) {
      EXPECT_EQ(history->currentRow(), step.row);
    }
    EXPECT_NE(history->currentRow(), before);
    EXPECT_TRUE(inView()) << "current line " << history->currentRow() << ", scrolled to "
                          << history->verticalScrollBar()->value();
  }
  // Lines added with the current line in the middle of the list, then with
  // the list scrolled away from it by its scroll bar: the list stays put.
  QTest::keyClick(history, Qt::Key_Down, {});
  QTest::keyClick(history, Qt::Key_PageDown, {});
  for (const int scrolled : {history->verticalScrollBar()->value(), 0}) {
    history->verticalScrollBar()->setValue(scrolled);
    const int row = history->currentRow();
    Click(&main, "spbNew");
    QCoreApplication::processEvents();
    EXPECT_EQ(history->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(history->currentRow(), row);
  }
}

// What a screen reader is told of each control.
TEST_F(Windows, ControlsAreNamedForScreenReaders) {
  dir.Write("rugo.ini", kWordFile);
  StartUp("sbpYes");
  struct Named {
    QWidget* window;
    const char* control;
    QAccessible::Role role;
    QString name;
  };
  const Named controls[] = {
      {&main, "frmMain", QAccessible::Window, "Ругоплет v1.1"},
      {&main, "cmbSize", QAccessible::ComboBox, "Размер мата"},
      {&main, "editGadost", QAccessible::EditableText, "Очередная гадость"},
      {&main, "lstList", QAccessible::List, "Список придуманных гадостей"},
      {&main, "spbNew", QAccessible::Button, "Придумать"},
      {&main, "lblMail", QAccessible::Link, QString::fromUtf8(rugo::kAuthorEmail)},
      {&main, "lblWeb", QAccessible::Link, QString::fromUtf8(rugo::kAuthorWeb)},
      {&intro, "sbpYes", QAccessible::Button, "Мне 18 или больше"},
      {&intro, "spbNo", QAccessible::Button, "Мне еще нет 18"},
  };
  for (const Named& c : controls) {
    SCOPED_TRACE(c.control);
    QWidget* widget = c.window->objectName() == QLatin1String(c.control)
                          ? c.window
                          : Child<QWidget>(c.window, c.control);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), c.role);
    EXPECT_EQ(reader->text(QAccessible::Name), c.name);
  }
  // The application is named by its title.
  QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(application->role(), QAccessible::Application);
  EXPECT_EQ(application->text(QAccessible::Name).toStdString(), "Ругоплет");

  // The size list tells its chosen item as its value.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Child<QWidget>(&main, "cmbSize"))
                ->text(QAccessible::Value),
            QStringLiteral("Первый"));

  // The links tell their targets and open them when pressed.
  UrlCatcher catcher;
  for (const char* scheme : {"mailto", "http", "https"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
  }
  for (const char* link : {"lblMail", "lblWeb"}) {
    QAccessibleInterface* reader =
        QAccessible::queryAccessibleInterface(Child<QWidget>(&main, link));
    QAccessibleActionInterface* actions = reader->actionInterface();
    ASSERT_NE(actions, nullptr) << link;
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_FALSE(catcher.urls.isEmpty()) << link;
    EXPECT_EQ(QUrl(reader->text(QAccessible::Description)), catcher.urls.back()) << link;
  }
  for (const char* scheme : {"mailto", "http", "https"}) {
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  EXPECT_EQ(catcher.urls.size(), 2);
}

TEST_F(Windows, EmptySizeListPressesReadSectionZero) {
  dir.Write("rugo.ini", "[config]\ncount=0\n[0]\ncount=1\n[0.1]\n1=zero\n");
  StartUp("sbpYes");
  auto* sizes = Child<QComboBox>(&main, "cmbSize");
  EXPECT_EQ(sizes->count(), 0);
  EXPECT_EQ(sizes->currentIndex(), -1);
  Click(&main, "spbNew");
  EXPECT_EQ(History(), QStringList{"zero"});
}

TEST_F(Windows, UnreadableWordFileMakesEmptyPhrases) {
  if (geteuid() == 0)
    GTEST_SKIP()
        << "root reads every file (Unprivileged.ProgramWithUnreadableWordFile runs this as nobody)";
  const std::string path = dir.Write("rugo.ini", kWordFile);
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  // The file exists, so there is no box: the age question comes first.
  OnNextModal([](QWidget* w) {
    EXPECT_NE(qobject_cast<TfrmIntro*>(w), nullptr);
    Click(w, "sbpYes");
  });
  main.show();
  EXPECT_FALSE(main.CloseRequested());
  EXPECT_EQ(Child<QComboBox>(&main, "cmbSize")->count(), 0);
  Click(&main, "spbNew");
  EXPECT_EQ(History(), QStringList{""});
}

TEST_F(Windows, EachPressSeesTheFileAsItIsThen) {
  dir.Write("rugo.ini", kWordFile);
  StartUp("sbpYes");
  const std::string path = dir.File("rugo.ini");
  struct Step {
    const char* what;
    std::function<void()> change;
    QString phrase;
  };
  const Step steps[] = {
      {"deleted", [&] { std::filesystem::remove(path); }, ""},
      {"written again", [&] { dir.Write("rugo.ini", kWordFile); }, "ab"},
      {"edited in place, same size",
       [&] {
         std::string edited = kWordFile;
         edited.replace(edited.find("1=a"), 3, "1=A");
         dir.Write("rugo.ini", edited);
       },
       "Ab"},
      {"truncated", [&] { std::filesystem::resize_file(path, 0); }, ""},
      {"replaced by another file",
       [&] {
         dir.Write("other.ini", "[1]\ncount=1\n[1.1]\n1=other\n");
         std::filesystem::rename(dir.File("other.ini"), path);
       },
       "other"},
      {"made a directory",
       [&] {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       },
       ""},
  };
  QStringList expected;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Changed just now, the file is too recent to trust its stamp: a press
    // that looked at it before each of its look-ups would read it each time,
    // and could take its fragments from two versions of it.
    const std::size_t loads = iniFile->LoadCount();
    Click(&main, "spbNew");
    EXPECT_EQ(EditText(), step.phrase);
    EXPECT_LE(iniFile->LoadCount(), loads + 1);
    expected << step.phrase;
  }
  EXPECT_EQ(History(), expected);  // nothing lost on the way
}

TEST_F(Windows, CountsAtTheirExtremesStartAndPressAtOnce) {
  dir.Write("rugo.ini",
            "[config]\ncount=2147483647\n[1]\nname=A\ncount=2147483647\n[1.1]\n"
            "count=-2147483648\n1=a\n[1.2147483647]\n1=z\n");
  StartUp("sbpYes");
  auto* sizes = Child<QComboBox>(&main, "cmbSize");
  EXPECT_EQ(sizes->count(), 65536);
  EXPECT_EQ(sizes->currentIndex(), 0);
  Click(&main, "spbNew");
  EXPECT_TRUE(EditText().endsWith(QLatin1Char('z')));
}

TEST_F(Windows, GigabyteWordFileStartsAndPresses) {
  const std::string path =
      dir.Write("rugo.ini", "[config]\ncount=1\n[1]\nname=Big\ncount=1\n[1.1]\n1=x\n[1.2]\n");
  std::filesystem::resize_file(path, 1ull << 30);  // sparse NUL bytes
  StartUp("sbpYes");
  EXPECT_EQ(Child<QComboBox>(&main, "cmbSize")->itemText(0), QStringLiteral("Big"));
  Click(&main, "spbNew");
  EXPECT_EQ(History(), QStringList{"x"});
}

TEST_F(Windows, LinksOpenTheirTargets) {
  dir.Write("rugo.ini", kWordFile);
  StartUp("sbpYes");
  UrlCatcher catcher;
  for (const char* scheme : {"mailto", "http", "https"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
  }
  QTest::mouseClick(Child<QLabel>(&main, "lblMail"), Qt::LeftButton);
  QTest::mouseClick(Child<QLabel>(&main, "lblWeb"), Qt::LeftButton);
  QTest::mouseClick(Child<QLabel>(&main, "lbl1"), Qt::LeftButton);
  for (const char* scheme : {"mailto", "http", "https"}) {
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  QString name = QString::fromUtf8(rugo::kAuthorName);
  name.replace(' ', "%20");
  const QList<QUrl> expected = {
      QUrl("mailto:" + name + " <" + QString::fromUtf8(rugo::kAuthorEmail) + ">"),
      QUrl(QString::fromUtf8(rugo::kAuthorWeb))};
  EXPECT_EQ(catcher.urls, expected);
}

// The face the windows are drawn in fits every text of theirs: the welcome
// text's lines do not wrap and fill no more than its box, no label reaches
// the control beside it, no button's text is cut. The test runs once per face
// the windows may fall back to, each time on a font configuration where the
// faces before it are missing; RUGO_EXPECTED_FACE then names the face that
// must have been chosen.
// Qt's own texts in Russian: a right click on the edit box, with a phrase in
// it, opens its context menu in the words of Qt's Russian translation, which
// the program installs at start-up.
TEST_F(Windows, EditBoxContextMenuSpeaksRussian) {
  const std::unique_ptr<QTranslator> translation(InstallQtTranslation());
  ASSERT_NE(translation, nullptr) << "no qtbase_ru.qm in " << QtTranslationFolder().toStdString();
  dir.Write("rugo.ini", kWordFile);
  StartUp("sbpYes");
  Click(&main, "spbNew");
  auto* edit = Child<QLineEdit>(&main, "editGadost");
  QApplication::setActiveWindow(&main);
  edit->setFocus();

  QStringList texts;
  auto* timer = new QTimer;
  const auto started = std::chrono::steady_clock::now();
  QObject::connect(timer, &QTimer::timeout, [&texts, timer, started] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    const bool late = std::chrono::steady_clock::now() - started > std::chrono::seconds(10);
    if (menu == nullptr && !late) return;
    timer->stop();
    timer->deleteLater();
    if (menu == nullptr) {
      ADD_FAILURE() << "no context menu appeared";
      return;
    }
    for (const QAction* action : menu->actions()) {
      // The text without its shortcut, which the translation leaves as it is.
      if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    menu->close();
  });
  timer->start(5);
  // A right button's press and release through the window, as the platform
  // delivers them: Qt makes the context menu event of them.
  const QPoint at = edit->mapTo(&main, edit->rect().center());
  QTest::mouseClick(main.windowHandle(), Qt::RightButton, {}, at);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !texts.isEmpty(); }, 10000));
  const QStringList russian = {"&Отменить действие", "&Повторить действие", "&Вырезать",
                               "&Копировать",        "В&ставить",           "Удалить",
                               "Выделить всё"};
  EXPECT_EQ(texts.join(" | ").toStdString(), russian.join(" | ").toStdString());
}

TEST(Fonts, EveryTextFitsInTheFaceChosen) {
  TfrmIntro intro;
  TfrmMain main;
  const QString expected = qEnvironmentVariable("RUGO_EXPECTED_FACE");
  const QFontInfo chosen(intro.font());
  if (!expected.isEmpty()) {
    // A face the windows are meant for keeps the size they were drawn for.
    EXPECT_EQ(chosen.family(), expected);
    EXPECT_EQ(chosen.pixelSize(), 11);
  }
  EXPECT_EQ(QFontInfo(main.font()).family(), chosen.family());

  // The welcome text: 13 lines of 13 pixels, none wrapped.
  intro.show();  // laid out at its box's width
  auto* welcome = Child<QTextEdit>(&intro, "richIntro");
  const QTextDocument* text = welcome->document();
  EXPECT_EQ(QFontInfo(text->defaultFont()).family(), chosen.family());
  ASSERT_EQ(text->blockCount(), 13);
  for (QTextBlock line = text->begin(); line.isValid(); line = line.next()) {
    EXPECT_EQ(line.layout()->lineCount(), 1) << line.text().toStdString();
  }
  EXPECT_EQ(text->size().height(), 13 * 13);
  EXPECT_LE(text->size().height(), welcome->viewport()->height());
  // Each line starts at the top of its row: its baseline, on the pixel it is
  // drawn at, lies the face's ascent below the row's top.
  const int ascent = QFontMetrics(text->defaultFont()).ascent();
  int row = 0;
  for (QTextBlock line = text->begin(); line.isValid(); line = line.next(), ++row) {
    const QTextLine drawn = line.layout()->lineAt(0);
    const qreal baseline = line.layout()->position().y() + drawn.y() + drawn.ascent();
    EXPECT_EQ(qRound(baseline) - ascent, 13 * row) << line.text().toStdString();
  }

  // Each label ends before the control to its right (or the window's margin)
  // and above the control below it.
  struct Room {
    QWidget* window;
    const char* label;
    int right;
    int bottom;
  };
  const Room rooms[] = {
      {&intro, "Label2", 216, 212},       {&intro, "Label1", 216, 255}, {&main, "lbl5", 265, 24},
      {&main, "Label1", 265, 72},         {&main, "lbl4", 265, 144},    {&main, "lbl1", 48, 332},
      {&main, "lbl2", 48, 356},           {&main, "lblMail", 265, 332}, {&main, "lblWeb", 265, 356},
      {&main, "lblAboutTest3", 265, 376},
  };
  for (const Room& room : rooms) {
    const auto* label = Child<QLabel>(room.window, room.label);
    EXPECT_LE(label->x() + label->fontMetrics().horizontalAdvance(label->text()), room.right)
        << room.label;
    EXPECT_LE(label->y() + label->fontMetrics().height(), room.bottom) << room.label;
  }
  for (auto [window, name] :
       {std::pair<QWidget*, const char*>{&intro, "sbpYes"}, {&intro, "spbNo"}, {&main, "spbNew"}}) {
    const auto* button = Child<QToolButton>(window, name);
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 6) << name;
  }
}

TEST(Application, DrawsItsIconAtTheIconSizes) {
  for (int size : {32, 64}) {
    const QImage image = QApplication::windowIcon().pixmap(size).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(image.size(), QSize(size, size));
    // The raw pixels it is made from are those of the desktop icon.
    const QImage desktop(
        QStringLiteral(RUGO_ICON_FOLDER "/%1x%1/apps/org.example.Rugoplet.png").arg(size));
    EXPECT_EQ(image, desktop.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << size;
    // The tousled hair is red, the eyes blue.
    bool red = false;
    bool blue = false;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QColor c = image.pixelColor(x, y);
        red = red || (c.red() > 200 && c.green() < 100 && c.blue() < 60);
        blue = blue || (c.blue() > 200 && c.red() < 80);
      }
    }
    EXPECT_TRUE(red && blue) << size;
  }
}

// The icon's pixels are compiled into the program without the time of their
// files, so that the program's bytes do not hang on when the sources were
// checked out or touched.
TEST(Application, IconResourcesCarryNoTime) {
  for (int size : {32, 64}) {
    const QResource icon(QStringLiteral(":/icons/org.example.Rugoplet-%1.rgba").arg(size));
    ASSERT_TRUE(icon.isValid()) << size;
    EXPECT_FALSE(icon.lastModified().isValid())
        << size << ": " << icon.lastModified().toString().toStdString();
  }
}

TEST(ExceptionBox, AddsAFullStopOnlyAfterAHigherCode) {
  const std::pair<QString, QString> cases[] = {
      {"Out of memory", "Out of memory."},
      {"Нет места", "Нет места."},
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"Ends in blank ", "Ends in blank "},
      {"(x)", "(x)"},
      {"say \"hi\"", "say \"hi\""},
      {"a,", "a,"},
      {"a-", "a-"},
      {"", ""},
      {"slash/", "slash/."},
      {"digit 7", "digit 7."},
  };
  for (const auto& [message, shown] : cases) {
    EXPECT_EQ(TApplication::ExceptionText(message), shown) << message.toStdString();
  }
}

class Thrower : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("Список переполнен");
    return QObject::event(e);
  }
};

// A style whose dialog buttons carry icons, as some desktops' themes have.
class ButtonIconsStyle : public QProxyStyle {
 public:
  ButtonIconsStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (icon != SP_DialogOkButton) return QProxyStyle::standardIcon(icon, option, widget);
    QPixmap arrow(16, 16);
    arrow.fill(Qt::green);
    return QIcon(arrow);
  }
};

TEST(ExceptionBox, EscapingExceptionIsShownAndTheRunGoesOn) {
  auto* app = static_cast<TApplication*>(QApplication::instance());
  const QString style = QApplication::style()->name();
  // The application takes the style and deletes it with the next one.
  // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
  QApplication::setStyle(new ButtonIconsStyle);
  SeenBox box;
  // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
  AcceptNextBox(box);
  Thrower thrower;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
  EXPECT_EQ(box.caption, app->Title());
  EXPECT_EQ(box.text, QStringLiteral("Список переполнен."));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QMessageBox::Ok);
  // A plain OK, as the system's box has, whatever the style gives buttons.
  EXPECT_FALSE(box.okHasIcon);
  QApplication::setStyle(style);
}

class ShortThrower : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("Стоп!");
    return QObject::event(e);
  }
};

// However short its text, the box is wide enough for its whole caption in
// a bold title font, beside three title-bar buttons.
TEST(ExceptionBox, IsAsWideAsItsCaptionNeeds) {
  auto* app = static_cast<TApplication*>(QApplication::instance());
  const QString caption = app->Title();
  app->SetTitle(QStringLiteral("Ругоплет — очень длинное название программы"));
  SeenBox box;
  AcceptNextBox(box);
  ShortThrower thrower;
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&thrower, &event);
  QFont bold = QApplication::font("QMdiSubWindowTitleBar");
  bold.setBold(true);
  const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  EXPECT_EQ(box.text, QStringLiteral("Стоп!"));
  EXPECT_FALSE(box.okHasIcon);
  EXPECT_GE(box.width, QFontMetrics(bold).horizontalAdvance(box.caption) + 3 * bar);
  app->SetTitle(caption);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication app(argc, argv);
  app.SetTitle(QStringLiteral("Ругоплет"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "WindowsTest.moc"
