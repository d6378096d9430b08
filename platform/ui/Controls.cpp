/*
 * Joins the two kinds of control behind one interface: where widget_ is set, changes go to the Qt
 * widget, otherwise the form is told to redraw. Position, visibility, enabling and font are also
 * kept in the control itself, so they read the same for both kinds. The conversions at the end
 * turn the library's fonts, colours, text and bitmaps into their Qt counterparts.
 */
#include "platform/ui/Controls.h"

#include <algorithm>

#include <QFont>
#include <QColor>
#include <QFontDatabase>
#include <QImage>
#include <QString>
#include <QWidget>

#include "platform/ui/Forms.h"

TWinParent::TWinParent(TForm& form) : form_(form), widget_(form.ClientArea()) {}

// A nested control takes the form of its container, so Parent() names the form at any depth, while
// the widget goes into the container's client widget.
TWinParent::TWinParent(TWinControl& control)
    : form_(control.Parent()), control_(&control), widget_(control.ClientWidget()) {}

TControl::TControl(TForm& parent) : form_(parent) { form_.AddControl(*this); }

void TControl::TWidgetDeleter::operator()(QWidget* widget) const { delete widget; }

TControl::TControl(TWinParent parent, QWidget* widget) : form_(parent.Form()), widget_(widget) {
  // Only controls without a widget register with the form, which is why the destructor removes
  // only those.
  if (!widget_) {
    form_.AddControl(*this);
    return;
  }
  widget_->setParent(parent.Widget());
  widget_->setFont(ToQFont(font_));
  ApplyGeometry();
  // This has to follow setParent, because Qt hides a widget when its parent changes.
  widget_->setVisible(true);
}

TControl::~TControl() {
  if (!widget_) form_.RemoveControl(*this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyGeometry();
  // The hook runs once the fields and the widget hold the new bounds, so an override reads current
  // values, and the redraw request after it covers what the override changed.
  BoundsChanged();
  Invalidate();
}

void TControl::ApplyGeometry() {
  // Only the widget's size is raised to 0; width_ and height_ keep a negative value as given.
  if (widget_) widget_->setGeometry(left_, top_, std::max(width_, 0), std::max(height_, 0));
}

void TControl::SetVisible(bool value) {
  visible_ = value;
  if (widget_) widget_->setVisible(value);
  Invalidate();
}

void TControl::SetEnabled(bool value) {
  enabled_ = value;
  if (widget_) widget_->setEnabled(value);
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  if (widget_) widget_->setFont(ToQFont(font_));
  FontChanged();
  Invalidate();
}

void TControl::Invalidate() {
  if (widget_)
    widget_->update();
  else
    form_.ControlInvalidated();
}

void TControl::Repaint() {
  if (widget_)
    widget_->repaint();
  else
    form_.Repaint();
}

void TWinControl::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

bool TWinControl::Focused() const { return Widget()->hasFocus(); }

QFont ToQFont(const TFont& font) {
  const QString name = QString::fromStdString(font.Name);
  // QFont::substitute returns the name itself when no substitution is registered, so a different
  // answer means that Qt has a replacement for the missing family, and the fallback is not needed.
  const bool shown = QFontDatabase::hasFamily(name) || QFont::substitute(name) != name;
  QFont f(shown ? name : QStringLiteral("Liberation Sans"));
  // Qt does not accept a pixel size of 0 or less.
  f.setPixelSize(std::max(font.PixelSize(), 1));
  f.setBold(font.Style.Bold);
  f.setItalic(font.Style.Italic);
  f.setUnderline(font.Style.Underline);
  f.setStrikeOut(font.Style.StrikeOut);
  // Every glyph pixel has exactly the font's colour: the captures compare exact colours.
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

QString ToQString(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QImage ToQImage(const TBitmap& bitmap, const TRect& part) {
  QImage image(part.Width(), part.Height(), QImage::Format_RGB32);
  for (int y = 0; y < part.Height(); ++y) {
    // Format_RGB32 stores each pixel as one 32-bit QRgb, so a scan line can be written as an array
    // of them.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < part.Width(); ++x) {
      const TColor c = bitmap.GetPixel(part.Left + x, part.Top + y);
      line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
  }
  return image;
}
