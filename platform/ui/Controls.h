#pragma once
// Controls that live inside a form's window surface. They are not widgets of their own:
// a repaint of the form renders them into its surface in their order, and the form
// hands them the mouse events that fall on them.
#include <functional>
#include <string>

#include "platform/core/Classes.h"
#include "platform/core/Graphics.h"

class TForm;
class TPopupMenu;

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

class TControl : public TObject {
public:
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

  std::string Hint;
  TPopupMenu* PopupMenu = nullptr;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  TForm& Parent() const { return parent_; }
  // Marks the control for the form's next repaint (deferred).
  void Invalidate();
  // Renders the control into the form's surface and shows it on the screen now.
  void Repaint();

  // Draws the control into the form's surface (the canvas of the whole client area).
  virtual void Paint(TCanvas& surface) = 0;

private:
  TForm& parent_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
};
