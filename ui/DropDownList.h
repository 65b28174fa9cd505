// The size selector's kind of control: a drop-down list whose list opens
// below the field, shows at most maxVisibleItems() rows of itemHeight()
// pixels and scrolls beyond that.
#pragma once

#include <QComboBox>

class DropDownList : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)

 public:
  explicit DropDownList(QWidget* parent = nullptr);

  // Height of each row of the list, in pixels.
  int itemHeight() const { return itemHeight_; }
  void setItemHeight(int height);

 private:
  int itemHeight_ = 13;
};
