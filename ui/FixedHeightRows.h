// Rows of an item view, each a fixed number of pixels high, whatever the
// style's own padding: the lists are drawn for rows of 13 pixels.
#pragma once

#include <QItemDelegate>

class FixedHeightRows : public QItemDelegate {
  Q_OBJECT

 public:
  FixedHeightRows(int height, QObject* parent);

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int height_;
};
