// The windows on Windows: drawn in "MS Sans Serif", which Windows has, and
// every text shown whole in the place the window gives it.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QLabel>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QWidget>

#include "ui/Application.h"
#include "ui/ufrmIntro.h"
#include "ui/ufrmMain.h"

namespace {

// Every control of `window` that shows a text, with `window` itself.
QList<QWidget*> TextControls(QWidget* window) {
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
  void SetUp() override {
    for (QWidget* window : Windows()) {
      window->ensurePolished();
      for (QWidget* child : window->findChildren<QWidget*>()) child->ensurePolished();
    }
  }
  QList<QWidget*> Windows() { return {&intro, &main}; }

  TfrmIntro intro;
  TfrmMain main;
};

TEST_F(WindowsFont, EveryControlIsDrawnInMsSansSerifAtElevenPixels) {
  for (QWidget* window : Windows()) {
    for (QWidget* control : TextControls(window)) {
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
      const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
      EXPECT_GE(label->width(), needed.width()) << label->objectName().toStdString();
      EXPECT_GE(label->height(), needed.height()) << label->objectName().toStdString();
    }
    for (auto* button : window->findChildren<QToolButton*>()) {
      EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width())
          << button->objectName().toStdString();
    }
  }
}

TEST_F(WindowsFont, WelcomeTextFillsItsBoxWithoutWrapping) {
  auto* rich = intro.findChild<QTextEdit*>(QStringLiteral("richIntro"));
  ASSERT_NE(rich, nullptr);
  QTextDocument* text = rich->document();
  text->setTextWidth(rich->viewport()->width());
  int lines = 0;
  for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
    ASSERT_NE(block.layout(), nullptr);
    lines += block.layout()->lineCount();
  }
  EXPECT_EQ(text->blockCount(), 13);
  EXPECT_EQ(lines, 13) << "a line of the welcome text wraps";
  EXPECT_LE(text->documentLayout()->documentSize().height(), rich->viewport()->height());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
