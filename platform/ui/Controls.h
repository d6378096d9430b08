#pragma once
// Controls of a form, of two kinds.
//
// Graphic controls (pictures, labels, the gauge) whose parent is the form itself are no
// widgets of their own: a repaint of the form renders them into its window surface in
// their order, and the form hands them the mouse events that fall on them.
//
// Windowed controls (buttons, group boxes, lists, edits, the grid...) each wrap a real Qt
// child widget whose parent is the form's client area or a group box; they draw and take
// input as Qt does, and the surface never holds them. A graphic control inside a group
// box is shown by a widget of its own too.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Classes.h"
#include "platform/core/Graphics.h"

class QWidget;
class TForm;
class TPopupMenu;
class TWinControl;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool Left = false;
  bool Right = false;
  bool Middle = false;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// Where a control lies: on a form's client area, or inside a windowed control.
class TWinParent {
public:
  TWinParent(TForm& form);          // NOLINT: a form is a parent as it stands
  TWinParent(TWinControl& control);  // NOLINT: so is a group box
  TForm& Form() const { return form_; }
  // The Qt widget that holds the children.
  QWidget* Widget() const { return widget_; }
  bool IsForm() const { return control_ == nullptr; }

private:
  TForm& form_;
  TWinControl* control_ = nullptr;
  QWidget* widget_;
};

class TControl : public TObject {
public:
  // A graphic control on the form, painted into its surface.
  explicit TControl(TForm& parent);
  ~TControl() override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }
  virtual void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
  virtual void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);

  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);

  std::string Hint;
  TPopupMenu* PopupMenu = nullptr;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // The form the control lies on.
  TForm& Parent() const { return form_; }
  // Marks the control for the next repaint (deferred).
  void Invalidate();
  // Renders the control and shows it on the screen now.
  void Repaint();

  // Draws a graphic control into the form's surface (the canvas of the whole client area).
  virtual void Paint(TCanvas& surface) { (void)surface; }

  // The widget that shows the control; null for a graphic control painted by its form.
  QWidget* Widget() const { return widget_.get(); }

  struct TWidgetDeleter {
    void operator()(QWidget* widget) const;
  };

protected:
  // A control shown by its own widget inside parent, which the control owns; without a
  // widget, a graphic control on the form.
  TControl(TWinParent parent, QWidget* widget);
  virtual void FontChanged() {}
  virtual void BoundsChanged() {}

private:
  void ApplyGeometry();
  TForm& form_;
  std::unique_ptr<QWidget, TWidgetDeleter> widget_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TFont font_;
};

// A control with a Qt widget of its own that can take the focus and hold children.
class TWinControl : public TControl {
public:
  void SetFocus();
  bool Focused() const;
  // Where children of this control go (a group box's frame).
  virtual QWidget* ClientWidget() const { return Widget(); }

protected:
  TWinControl(TWinParent parent, QWidget* widget) : TControl(parent, widget) {}
};

// The Qt font of a font: points at a fixed 96 dots per inch, a family that is not
// installed shown with Liberation Sans, without antialiasing.
class QFont;
QFont ToQFont(const TFont& font);

// A colour as Qt paints it, a system colour as its RGB value.
class QColor;
QColor ToQColor(TColor color);

// A rectangle of a bitmap as a Qt image (white where the bitmap does not reach).
class QImage;
QImage ToQImage(const TBitmap& bitmap, const TRect& part);

// Bytes as Qt shows them; a name that is not valid UTF-8 shows its bytes replaced.
class QString;
QString ToQString(const std::string& bytes);
