// The windows, driven in-process as a user would drive them.
#include <gtest/gtest.h>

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
    const QImage image = QApplication::windowIcon().pixmap(size).toImage();
    ASSERT_EQ(image.width(), size);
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
