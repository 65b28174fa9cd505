/*
 * Turns a left button release inside the label, or a screen reader's press action, into the same
 * clicked() signal. The accessible interface comes from a factory that the constructor registers
 * with QAccessible.
 */
#include "ui/LinkLabel.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace {

// A link whose name is its text, whose description is its target (the
// label's accessible description) and whose one action is a press.
class LinkLabelAccessible : public QAccessibleWidget {
 public:
  explicit LinkLabelAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return static_cast<const LinkLabel*>(widget())->text();
    }
    return QAccessibleWidget::text(kind);
  }

  QStringList actionNames() const override { return {pressAction()}; }

  void doAction(const QString& action) override {
    if (action == pressAction()) emit static_cast<LinkLabel*>(widget())->clicked();
  }
};

QAccessibleInterface* LinkLabelInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("LinkLabel")) {
    return new LinkLabelAccessible(static_cast<LinkLabel*>(object));
  }
  // Null leaves the object to QAccessible's other factories.
  return nullptr;
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
  QAccessible::installFactory(LinkLabelInterface);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // The label keeps receiving the mouse while the button is held, so a release can lie outside it:
  // dragging off before letting go cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}
