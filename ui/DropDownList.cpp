#include "ui/DropDownList.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include "ui/FixedHeightRows.h"

namespace {

// The application's style, except that a combo box's list is a list below
// the field rather than a menu laid over it. Styles that lay a menu over the
// field (Fusion among them) show every item and ignore maxVisibleItems.
class ListBelowFieldStyle : public QProxyStyle {
 public:
  ListBelowFieldStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

  // The combo box puts its list's top on the bottom row of this rectangle
  // (or its bottom on the top row): one row more each way, and the list
  // starts just below the field, or ends just above it.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control == CC_ComboBox && part == SC_ComboBoxListBoxPopup) rect.adjust(0, -1, 0, 1);
    return rect;
  }
};

// What a screen reader learns of the list: its name from its caption label,
// the chosen item as its value, and an action that opens the list.
class DropDownListAccessible : public QAccessibleWidget {
 public:
  explicit DropDownListAccessible(DropDownList* list)
      : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return List()->currentText();
    return QAccessibleWidget::text(kind);
  }

  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << showMenuAction();
  }

  void doAction(const QString& action) override {
    if (action == showMenuAction()) {
      List()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  DropDownList* List() const { return static_cast<DropDownList*>(widget()); }
};

QAccessibleInterface* DropDownListInterface(const QString& className, QObject* object) {
  if (className == QLatin1String("DropDownList")) {
    return new DropDownListAccessible(static_cast<DropDownList*>(object));
  }
  return nullptr;
}

}  // namespace

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
  QAccessible::installFactory(DropDownListInterface);
  auto* style = new ListBelowFieldStyle;
  style->setParent(this);
  setStyle(style);
  // After the style: a style change puts back the combo box's own rows.
  setItemHeight(itemHeight_);
}

void DropDownList::setItemHeight(int height) {
  itemHeight_ = height;
  // The list forgets the delegate it had without deleting it.
  QAbstractItemDelegate* old = itemDelegate();
  setItemDelegate(new FixedHeightRows(height, this));
  delete old;
}
