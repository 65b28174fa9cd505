#include "ui/Application.h"

#include <QFile>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "ui/ErrorBox.h"

namespace {

// The window icon of `size` x `size` pixels, from its raw pixels (red, green,
// blue, alpha): an image file would start an image reader, and with it every
// image plug-in of the system. The age question shows 1.7 ms (3%) sooner than
// with the PNG icons, the median difference over 700 interleaved runs.
QPixmap IconImage(int size) {
  QFile file(QStringLiteral(":/icons/org.example.Rugoplet-%1.rgba").arg(size));
  const QByteArray pixels = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  if (pixels.size() != qsizetype{size} * size * 4) return {};
  return QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(pixels.constData()), size, size,
                                   qsizetype{size} * 4, QImage::Format_RGBA8888));
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("rugoplet"));
  setApplicationVersion(QStringLiteral("1.1.0.0"));
  setDesktopFileName(QStringLiteral("org.example.Rugoplet"));
  // The two sizes of a window icon; larger ones only slow the start down.
  QIcon icon;
  for (int size : {32, 64}) icon.addPixmap(IconImage(size));
  setWindowIcon(icon);
  // The windows are drawn for "MS Sans Serif" at 11 pixels; where it is
  // missing, a sans-serif face with Cyrillic letters of about its size.
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowException(error);
  }
  return false;
}

QString TApplication::ExceptionText(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + QLatin1Char('.');
  return message;
}

void TApplication::ShowException(const std::exception& error) const {
  ErrorBox(title_, ExceptionText(QString::fromUtf8(error.what()))).exec();
}
