// A window's font made to fit the window: the windows are drawn at 96 dots
// per inch for a face of given metrics, and a wider or taller face that
// stands in for it must not wrap or cut a text.
#pragma once

#include <QFont>
#include <QList>
#include <QSize>
#include <QString>

class QTextDocument;
class QWidget;

// A text of the window and the room the window has for it: its lines must
// not wrap at the room's width, and together be no taller than the room.
// A text shown with lines a fixed distance apart gives that distance as
// `lineHeight`; 0 lays the lines out as far apart as the face sets them.
struct TextRoom {
  QString text;
  QSize room;
  int lineHeight = 0;
};

// Sets every line of `document` `pixels` below the one before it, whatever
// the face's own line spacing, each at the top of its row as Windows' rich
// edit control places it, in the document's default font: set after the
// document's font.
void SetLineHeight(QTextDocument& document, int pixels);

// True when every text, laid out in `font`, fits its room.
bool TextsFit(const QFont& font, const QList<TextRoom>& texts);

// `font` when the texts fit in it; otherwise the same face condensed, and
// made smaller only if condensing is not enough. `font` itself when nothing
// fits.
QFont FittingFont(const QFont& font, const QList<TextRoom>& texts);

// Gives `window` the font `font` (a fitted form of its own), and each of its
// controls that has a style sheet of its own too: a style sheet fixes the
// font a control had when it was applied, so a later font of the window
// would not reach it. Such a control keeps its own family and style (a
// link's underline) and takes the size and width of `font`.
void SetWindowFont(QWidget& window, const QFont& font);
