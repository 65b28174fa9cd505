/*
 * Replaces only the height of the delegate's size hint; the width still follows each item's
 * content.
 */
#include "ui/FixedHeightRows.h"

FixedHeightRows::FixedHeightRows(int height, QObject* parent)
    : QItemDelegate(parent), height_(height) {}

QSize FixedHeightRows::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  return {QItemDelegate::sizeHint(option, index).width(), height_};
}
