#include "ui/Application.h"

#include <QAccessibleObject>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/FileSystem.h"
#include "ui/ErrorBox.h"

#ifdef _WIN32
#include "engine/WideText.h"
#include "ui/ApplicationWindow.h"

// windows.h last: its macros clash with Qt's names.
#include <windows.h>
#endif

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

// Qt's messages while the application connects to the display.
QStringList& StartMessages() {
  static QStringList messages;
  return messages;
}

// The environment variable `name` as the line about the display shows it.
QByteArray Shown(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return QByteArray(name) + " is not set";
  QByteArray shown = QByteArray(name) + " is \"";
  for (const char c : qgetenv(name)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7F || c == '"' || c == '\\'
                 ? QByteArray("\\x") + QByteArray::number(byte, 16).rightJustified(2, '0')
                 : QByteArray(1, c);
  }
  return shown + '"';
}

#ifdef _WIN32
// Qt's platform plug-in, which Qt looks for in the folder "platforms" beside
// the program (unless told of other folders, or it has one of its own, as a
// build that is not installed has); Qt cannot start without it.
// Qt's own box for it speaks of reinstalling: the box here names the file.
void RequirePlatformPlugin() {
  if (qEnvironmentVariableIsSet("QT_PLUGIN_PATH") ||
      qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH") ||
      QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                        QStringLiteral("/platforms/qwindows.dll"))) {
    return;
  }
  const std::wstring path =
      rugo::WideFromUtf8(TApplication::ExecutableDirectory() + "platforms\\qwindows.dll");
  if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  const std::wstring text = L"Не найден файл " + path +
                            L".\n\nБез него программа не может показать свои окна. Распакуйте "
                            L"архив с программой заново, вместе с папкой platforms.";
  MessageBoxW(nullptr, text.c_str(), L"Ругоплет", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  std::_Exit(TApplication::kExitNoDisplay);
}
#endif

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    StartMessages() << qFormatLogMessage(type, context, message);
    return;
  }
#ifdef _WIN32
  // The platform plug-in could not be loaded; Qt has said so in a box.
  std::_Exit(TApplication::kExitNoDisplay);
#endif
  // Only the display can fail this early.
  QByteArray line = "rugoplet: needs a display, and none could be opened (" + Shown("DISPLAY");
  for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    if (qEnvironmentVariableIsSet(name)) line += ", " + Shown(name);
  }
  line += ")\n";
  std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
  std::_Exit(TApplication::kExitNoDisplay);
}

// `argc`, once Qt's messages are held back for the start.
int& HoldingStartMessages(int& argc) {
#ifdef _WIN32
  RequirePlatformPlugin();
#endif
  qInstallMessageHandler(HoldStartMessage);
  return argc;
}

// What screen readers are told of the application: its title as its name.
class ApplicationAccessible : public QAccessibleApplication {
 public:
  QString text(QAccessible::Text kind) const override {
    const auto* application = qobject_cast<const TApplication*>(QCoreApplication::instance());
    if (kind == QAccessible::Name && application != nullptr) return application->Title();
    return QAccessibleApplication::text(kind);
  }
};

QAccessibleInterface* ApplicationInterface(const QString& className, QObject*) {
  if (className == QLatin1String("TApplication")) return new ApplicationAccessible;
  return nullptr;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(HoldingStartMessages(argc), argv) {
  qInstallMessageHandler(nullptr);
  for (const QString& message : std::exchange(StartMessages(), {})) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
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
  QAccessible::installFactory(ApplicationInterface);
#ifdef _WIN32
  window_ = std::make_unique<ApplicationWindow>();
#endif
}

TApplication::~TApplication() = default;

void TApplication::SetTitle(const QString& title) {
  title_ = title;
#ifdef _WIN32
  window_->SetTitle(title);
#endif
}

#ifdef _WIN32
void TApplication::OwnWindow(QWidget& window) { window_->Own(window); }
#endif

std::string TApplication::ExecutableDirectory() {
  std::string path = rugo::ExecutablePath();
  if (path.empty()) {
    // The system does not tell (no /proc, say): Qt's own search for the
    // program's name in PATH, in the encoding the engine takes paths in.
#ifdef _WIN32
    const QByteArray found = applicationFilePath().toUtf8();
#else
    const QByteArray found = QFile::encodeName(applicationFilePath());
#endif
    path.assign(found.constData(), static_cast<std::size_t>(found.size()));
  }
#ifdef _WIN32
  const std::size_t separator = path.find_last_of("\\/:");
#else
  const std::size_t separator = path.rfind('/');
#endif
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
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
  ShowErrorBox(title_, ExceptionText(QString::fromUtf8(error.what())));
}
