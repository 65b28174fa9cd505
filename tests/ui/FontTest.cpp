// The windows on Windows: drawn in "MS Sans Serif", which Windows has, its
// text placed as GDI places it, and every text shown whole in the place the
// window gives it.
#include <gtest/gtest.h>
#include <windows.h>

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QWidget>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/ufrmIntro.h"
#include "ui/ufrmMain.h"

namespace {

// Every control of `window` that shows a text, with `window` itself.
QList<QWidget*> TextControls(QWidget* window) {
  // findChildren searches all descendants but leaves out the window itself, so it is put in first.
  QList<QWidget*> controls{window};
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (qobject_cast<QLabel*>(child) != nullptr || qobject_cast<QToolButton*>(child) != nullptr ||
        qobject_cast<QTextEdit*>(child) != nullptr)
      controls << child;
  }
  return controls;
}

class WindowsFont : public ::testing::Test {
 protected:
  // Qt polishes a widget when it is first shown, and a style may set its font only then. These
  // windows are never shown here, so they are polished by hand before a test reads fonts or sizes.
  void SetUp() override {
    for (QWidget* window : Windows()) {
      window->ensurePolished();
      for (QWidget* child : window->findChildren<QWidget*>()) child->ensurePolished();
    }
  }
  QList<QWidget*> Windows() { return {&intro, &main}; }

  // Made anew for each test, so rows added to a list in one test are not there in the next.
  TfrmIntro intro;
  TfrmMain main;
};

TEST_F(WindowsFont, EveryControlIsDrawnInMsSansSerifAtElevenPixels) {
  for (QWidget* window : Windows()) {
    for (QWidget* control : TextControls(window)) {
      // font() tells what was asked for, QFontInfo what the system found for it. A missing face
      // would be replaced silently, and only QFontInfo would show it.
      const QFontInfo used(control->font());
      EXPECT_EQ(used.family().toStdString(), "MS Sans Serif")
          << control->objectName().toStdString();
      EXPECT_EQ(control->font().pixelSize(), 11) << control->objectName().toStdString();
    }
  }
}

TEST_F(WindowsFont, EveryLabelAndButtonShowsItsWholeText) {
  for (QWidget* window : Windows()) {
    for (auto* label : window->findChildren<QLabel*>()) {
      // TextSingleLine takes line breaks as blanks, so the text is measured as one line.
      const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
      EXPECT_GE(label->width(), needed.width()) << label->objectName().toStdString();
      EXPECT_GE(label->height(), needed.height()) << label->objectName().toStdString();
    }
    for (auto* button : window->findChildren<QToolButton*>()) {
      // Strictly less, so at least one pixel of the button's width stays free.
      EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width())
          << button->objectName().toStdString();
    }
  }
}

TEST_F(WindowsFont, WelcomeTextFillsItsBoxWithoutWrapping) {
  auto* rich = intro.findChild<QTextEdit*>(QStringLiteral("richIntro"));
  ASSERT_NE(rich, nullptr);
  QTextDocument* text = rich->document();
  // The window is not shown, so the document is given the width of its box by hand; the line
  // counts below depend on it.
  text->setTextWidth(rich->viewport()->width());
  int lines = 0;
  for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
    ASSERT_NE(block.layout(), nullptr);
    lines += block.layout()->lineCount();
  }
  EXPECT_EQ(text->blockCount(), 13);
  // With 13 blocks, 13 lines means one line for each block; a single wrap would make it 14.
  EXPECT_EQ(lines, 13) << "a line of the welcome text wraps";
  EXPECT_LE(text->documentLayout()->documentSize().height(), rich->viewport()->height());
}

// The columns (or the rows) of `image` that hold ink (any pixel darker than
// mid-grey), as a line of '#' and '.' that a failure shows.
std::string Ink(const QImage& image, Qt::Orientation along = Qt::Horizontal) {
  const bool columns = along == Qt::Horizontal;
  std::string ink(static_cast<std::size_t>(columns ? image.width() : image.height()), '.');
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) ink[static_cast<std::size_t>(columns ? x : y)] = '#';
    }
  }
  return ink;
}

// Both drawings use this size, so their column strings have the same length and can be compared
// whole.
constexpr QSize kCanvas(400, 20);

// `text` as GDI's TextOutW draws it in "MS Sans Serif" of 11 pixels,
// black on white, from the left edge, its cell's top at `top`.
QImage DrawnByGdi(const QString& text, int top = 2) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kCanvas.width(), kCanvas.height());
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const RECT all{0, 0, kCanvas.width(), kCanvas.height()};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  LOGFONTW face{};
  face.lfHeight = -11;
  face.lfWeight = FW_NORMAL;
  face.lfCharSet = DEFAULT_CHARSET;
  wcscpy(face.lfFaceName, L"MS Sans Serif");
  HFONT font = CreateFontIndirectW(&face);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  const std::wstring wide = text.toStdWString();
  TextOutW(dc, 0, top, wide.c_str(), static_cast<int>(wide.size()));
  QImage image(kCanvas, QImage::Format_RGB32);
  for (int y = 0; y < kCanvas.height(); ++y) {
    for (int x = 0; x < kCanvas.width(); ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  }
  DeleteObject(SelectObject(dc, oldFont));
  DeleteObject(SelectObject(dc, oldBitmap));
  DeleteDC(dc);
  return image;
}

// `text` as the windows draw it in `font`, black on white, from the left.
QImage DrawnByQt(const QString& text, const QFont& font) {
  QImage image(kCanvas, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // drawText takes the baseline, not the top, so the ascent is added to the top at y = 2.
  painter.drawText(QPoint(0, 2 + painter.fontMetrics().ascent()), text);
  return image;
}

TEST_F(WindowsFont, TextIsPlacedAsGdiPlacesIt) {
  // Commas, blanks and the letters around them, as the windows show them.
  const QString texts[] = {
      QStringLiteral("Программа создана для тех, кому не хватает обычных  слов"),
      QStringLiteral("Отвали, замшелый пень!"),
      QStringLiteral("Мне 18 или больше"),
      QStringLiteral("в стране, в мире, дома и т.д."),
  };
  for (const QString& text : texts) {
    EXPECT_EQ(Ink(DrawnByQt(text, intro.font())), Ink(DrawnByGdi(text))) << text.toStdString();
  }
}

TEST_F(WindowsFont, WelcomeTextLinesAreWhereTheRichEditPutsThem) {
  // Each line of the welcome text has its ink in the rows where GDI puts
  // it for a line drawn at the top of its row, 13 pixels below the last.
  auto* rich = intro.findChild<QTextEdit*>(QStringLiteral("richIntro"));
  ASSERT_NE(rich, nullptr);
  const QImage shown = rich->grab().toImage();
  const QStringList lines = rich->toPlainText().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 13);
  for (int row = 0; row < lines.size(); ++row) {
    if (lines[row].isEmpty()) continue;
    const QImage line = shown.copy(0, 13 * row, shown.width(), 13);
    EXPECT_EQ(Ink(line, Qt::Vertical),
              Ink(DrawnByGdi(lines[row], 0).copy(0, 0, shown.width(), 13), Qt::Vertical))
        << lines[row].toStdString();
  }
}

TEST_F(WindowsFont, HistoryRowsAreThirteenPixelsApart) {
  auto* history = main.findChild<QListWidget*>(QStringLiteral("lstList"));
  ASSERT_NE(history, nullptr);
  history->addItems({QStringLiteral("первая"), QStringLiteral("вторая"), QStringLiteral("третья")});
  for (int row = 1; row < history->count(); ++row) {
    // Tops are compared, not heights, so spacing between rows would count too. Three added rows
    // give two distances, the first between rows 0 and 1.
    EXPECT_EQ(history->visualItemRect(history->item(row)).top() -
                  history->visualItemRect(history->item(row - 1)).top(),
              13)
        << row;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Qt needs the application object before any widget, and the fixtures make their windows inside
  // RUN_ALL_TESTS.
  TApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
