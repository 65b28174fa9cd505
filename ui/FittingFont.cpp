#include "ui/FittingFont.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <QtMath>
#include <algorithm>

namespace {

// How far a face may be condensed and made smaller before it is given up:
// beyond this it is no longer readable at these sizes.
constexpr int kNarrowestStretch = 75;
constexpr int kSmallestPixelSize = 8;

bool Fits(const QFont& font, const TextRoom& text) {
  QTextDocument document;
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  document.setPlainText(text.text);
  if (text.lineHeight > 0) SetLineHeight(document, text.lineHeight);
  document.setTextWidth(text.room.width());
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // Each line break in the text starts a block of its own, so a second line within one block
    // means that the text wrapped.
    if (block.layout()->lineCount() > 1) return false;
  }
  return document.size().height() <= text.room.height();
}

}  // namespace

void SetLineHeight(QTextDocument& document, int pixels) {
  // Qt's fixed line height puts a line's baseline four fifths down its row,
  // whatever the face: for a face whose ascent is more than that (MS Sans
  // Serif's 11 of 13) the line would start a pixel above its row. The
  // distance added to the face's own rounded line spacing instead keeps each
  // line at the top of its row, its baseline the face's ascent below.
  const QFontMetricsF face(document.defaultFont());
  QTextBlockFormat lines;
  lines.setLineHeight(pixels - qCeil(face.ascent() + face.descent() + face.leading()),
                      QTextBlockFormat::LineDistanceHeight);
  QTextCursor all(&document);
  all.select(QTextCursor::Document);
  all.mergeBlockFormat(lines);
}

bool TextsFit(const QFont& font, const QList<TextRoom>& texts) {
  return std::all_of(texts.begin(), texts.end(),
                     [&font](const TextRoom& text) { return Fits(font, text); });
}

QFont FittingFont(const QFont& font, const QList<TextRoom>& texts) {
  if (TextsFit(font, texts)) return font;
  QFont candidate = font;
  // pixelSize() is -1 for a font set in points; QFontInfo then gives the size in pixels.
  const int designed = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  for (int size = designed; size >= kSmallestPixelSize; --size) {
    candidate.setPixelSize(size);
    // A size whose lines are too tall, or too wide even condensed, is passed
    // over at once.
    candidate.setStretch(kNarrowestStretch);
    if (!TextsFit(candidate, texts)) continue;
    // The probe at stretch 75 passed, so this search from 100 down returns at 75 at the latest.
    for (int stretch = 100; stretch >= kNarrowestStretch; --stretch) {
      candidate.setStretch(stretch);
      if (TextsFit(candidate, texts)) return candidate;
    }
  }
  return font;
}

void SetWindowFont(QWidget& window, const QFont& font) {
  window.setFont(font);
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (control->styleSheet().isEmpty()) continue;
    QFont own = control->font();
    own.setPixelSize(QFontInfo(font).pixelSize());
    own.setStretch(font.stretch());
    control->setFont(own);
  }
}
