#pragma once
// Clicks on the items of a list control, as the window system delivers them.
#include <QListWidget>
#include <QTest>

#include "platform/ui/Controls.h"

inline QListWidget& ListOf(const TControl& control) { return *static_cast<QListWidget*>(control.Widget()); }

inline void ClickItem(const TControl& control, int index) {
  QListWidget& list = ListOf(control);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(index)).center());
}

// A double-click: a click, then the second press.
inline void DoubleClickItem(const TControl& control, int index) {
  QListWidget& list = ListOf(control);
  const QPoint at = list.visualItemRect(list.item(index)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}
