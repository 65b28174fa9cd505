// The windows, driven in-process as a user would drive them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "tests/support/TempDir.h"
#include "ui/Application.h"
#include "ui/AuthorSettings.h"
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
void OnNextModal(std::function<void(QWidget*)> act) {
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
};

// Presses OK on the next message box, noting what it showed in `seen`.
void AcceptNextBox(SeenBox& seen) {
  OnNextModal([&seen](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
    box->button(QMessageBox::Ok)->click();
  });
}

void Click(QWidget* window, const char* button) {
  QTest::mouseClick(Child<QToolButton>(window, button), Qt::LeftButton);
}

// One slot of one fragment in each of two sizes, and a section 0.
constexpr const char* kWordFile =
    "[config]\ncount=2\n[1]\nname=Первый\ncount=2\n[1.1]\n1=a\n[1.2]\n1=b\n"
    "[2]\nname=Второй\ncount=1\n[2.1]\n1=\"second \"\n[0]\ncount=1\n[0.1]\n1=zero\n";

class Windows : public ::testing::Test {
 protected:
  Windows() : intro(), main(nullptr, dir.Path().string() + "/") { frmIntro = &intro; }
  ~Windows() override { frmIntro = nullptr; }

  // Shows the main window as the event loop does at start-up and runs the
  // loop until the program would end.
  int RunToTheEnd() {
    QTimer::singleShot(0, &main, &QWidget::show);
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

TEST_F(Windows, MissingWordFileShowsTheBoxThenEnds) {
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

TEST_F(Windows, EmptySizeListPressesReadSectionZero) {
  dir.Write("rugo.ini", "[config]\ncount=0\n[0]\ncount=1\n[0.1]\n1=zero\n");
  StartUp("sbpYes");
  auto* sizes = Child<QComboBox>(&main, "cmbSize");
  EXPECT_EQ(sizes->count(), 0);
  EXPECT_EQ(sizes->currentIndex(), -1);
  Click(&main, "spbNew");
  EXPECT_EQ(History(), QStringList{"zero"});
}

TEST_F(Windows, DirectoryNamedLikeTheWordFileIsNoWordFile) {
  std::filesystem::create_directory(dir.File("rugo.ini"));
  SeenBox box;
  AcceptNextBox(box);
  EXPECT_EQ(RunToTheEnd(), 0);
  EXPECT_EQ(box.text, QStringLiteral("Не найден файл с матом"));
  EXPECT_TRUE(main.CloseRequested());
}

TEST_F(Windows, UnreadableWordFileMakesEmptyPhrases) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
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
    Click(&main, "spbNew");
    EXPECT_EQ(EditText(), step.phrase);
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

class UrlCatcher : public QObject {
  Q_OBJECT
 public slots:
  void open(const QUrl& url) { urls << url; }

 public:
  QList<QUrl> urls;
};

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

TEST(ExceptionBox, EscapingExceptionIsShownAndTheRunGoesOn) {
  auto* app = static_cast<TApplication*>(QApplication::instance());
  SeenBox box;
  AcceptNextBox(box);
  Thrower thrower;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
  EXPECT_EQ(box.caption, app->Title());
  EXPECT_EQ(box.text, QStringLiteral("Список переполнен."));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QMessageBox::Ok);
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
