#include "platform/ui/StdCtrls.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QShortcut>

#include "platform/ui/Forms.h"

namespace {

// A caption's lines: each ends at a CR (an LF right after it is skipped); a last CR
// starts no further line.
std::vector<std::string> CaptionLines(const std::string& caption) {
  // Starting with one line gives an empty caption the height of one line. "a\r\nb\r" gives "a" and
  // "b".
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    if (c != '\r') {
      lines.back().push_back(c);
      continue;
    }
    if (i + 1 < caption.size() && caption[i + 1] == '\n') ++i;
    if (i + 1 < caption.size()) lines.emplace_back();
  }
  return lines;
}

// The same line rules for a QLabel, which breaks at LF. CR LF must be replaced first, or the pair
// would become two breaks.
QString LabelText(const std::string& caption) {
  QString text = ToQString(caption);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  if (text.endsWith('\n')) text.chop(1);
  return text;
}

Qt::Alignment QtAlignment(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::taLeftJustify: return Qt::AlignLeft;
    case TAlignment::taRightJustify: return Qt::AlignRight;
    case TAlignment::taCenter: return Qt::AlignHCenter;
  }
  // Reached only by a value outside the enum, which a cast could produce.
  return Qt::AlignLeft;
}

// A button with the focus is pressed by Enter as by Space, as in every dialog.
class PushButton : public QPushButton {
protected:
  void keyPressEvent(QKeyEvent* e) override {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier)
      animateClick();
    else
      QPushButton::keyPressEvent(e);
  }
};

}  // namespace

TButton::TButton(TWinParent parent) : TWinControl(parent, new PushButton()) {
  auto* button = static_cast<QPushButton*>(Widget());
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, [this] { RunHandler([this] { Click(); }); });
}

void TButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  static_cast<QPushButton*>(Widget())->setText(ToQString(caption));
}

// The form holds one cancel button, so the last call with true wins; a call with false clears the
// role only if this button still has it.
void TButton::SetCancel(bool cancel) {
  TForm& form = Parent();
  if (!cancel) {
    if (form.CancelButton == this) form.CancelButton = nullptr;
    return;
  }
  form.CancelButton = this;
  auto* key = new QShortcut(QKeySequence(Qt::Key_Escape), form.Window());
  // Passing Widget() as the context ends the connection with the button's widget, since the
  // shortcut belongs to the window and may outlive it.
  QObject::connect(key, &QShortcut::activated, Widget(), [this] {
    // The shortcut stays after SetCancel(false), so each press checks again that this button has
    // the role and is enabled.
    if (Parent().CancelButton == this && Widget()->isEnabled()) RunHandler([this] { Click(); });
  });
}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

TGroupBox::TGroupBox(TWinParent parent) : TWinControl(parent, new QGroupBox()) {}

void TGroupBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  static_cast<QGroupBox*>(Widget())->setTitle(ToQString(caption));
}

TLabel::TLabel(TWinParent parent) : TControl(parent, parent.IsForm() ? nullptr : new QLabel()) {
  // Plain text keeps Qt from reading a caption that looks like markup as rich text.
  if (Shown()) Shown()->setTextFormat(Qt::PlainText);
  Changed();
}

TLabel::~TLabel() = default;

// Null for a label that stands on the form itself.
QLabel* TLabel::Shown() const { return static_cast<QLabel*>(Widget()); }

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed();
}

void TLabel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Changed();
}

void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  Changed();
}

void TLabel::SetTransparent(bool value) {
  transparent_ = value;
  Changed();
}

void TLabel::SetColor(TColor color) {
  color_ = color;
  Changed();
}

void TLabel::FontChanged() { Changed(); }

// Brings the display in line with the fields after a change to any of them. With AutoSize the box
// becomes as wide as the widest line and one font height per line: two lines at a height of 16
// give 32. A new size goes through SetBounds, and only an unchanged box reaches Invalidate.
void TLabel::Changed() {
  if (QLabel* label = Shown()) {
    label->setText(LabelText(caption_));
    label->setAlignment(QtAlignment(alignment_) | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(Font().Color));
    label->setPalette(palette);
  }
  if (autoSize_) {
    const QFontMetrics metrics(ToQFont(Font()));
    int width = 0;
    const std::vector<std::string> lines = CaptionLines(caption_);
    for (const std::string& line : lines) width = std::max(width, metrics.horizontalAdvance(ToQString(line)));
    const int height = metrics.height() * static_cast<int>(lines.size());
    if (width != Width() || height != Height()) {
      SetBounds(Left(), Top(), width, height);
      return;
    }
  }
  Invalidate();
}

void TLabel::Paint(TCanvas& surface) {
  // An empty caption under AutoSize has zero width, for which no mask image could be made.
  if (Width() <= 0 || Height() <= 0) return;
  if (!transparent_) {
    surface.Brush.Color = color_;
    surface.Brush.Style = TBrushStyle::bsSolid;
    surface.FillRect(Rect(Left(), Top(), Left() + Width(), Top() + Height()));
  }
  // The glyphs are drawn without antialiasing into a mask, then set in the font's colour.
  QImage mask(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels until it is filled.
  mask.fill(Qt::transparent);
  {
    // The block ends the painter before the mask's pixels are read.
    QPainter painter(&mask);
    const QFont font = ToQFont(Font());
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    int top = 0;
    for (const std::string& line : CaptionLines(caption_)) {
      const QString text = ToQString(line);
      // In a box 100 wide, a text of 60 leaves 40: it starts at 40 when right-justified and at 20
      // when centred. A text wider than the box makes this negative, so its start is cut off at
      // the mask's left edge.
      const int free = Width() - metrics.horizontalAdvance(text);
      const int left = alignment_ == TAlignment::taRightJustify ? free
                       : alignment_ == TAlignment::taCenter     ? free / 2
                                                                : 0;
      // drawText takes the baseline, which lies the ascent below the line's top.
      painter.drawText(left, top + metrics.ascent(), text);
      top += metrics.height();
    }
  }
  const TColor color = ColorToRGB(Font().Color);
  TBitmap& target = surface.Bitmap();
  // In 64 bits: a label may stand anywhere, the glyphs land only where the surface is.
  for (int y = 0; y < mask.height(); ++y) {
    const long long ty = static_cast<long long>(Top()) + y;
    if (ty < 0 || ty >= target.Height()) continue;
    const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < mask.width(); ++x) {
      const long long tx = static_cast<long long>(Left()) + x;
      // Any glyph pixel takes the full colour with no blending, so the background never mixes into
      // the text.
      if (qAlpha(line[x]) != 0 && tx >= 0 && tx < target.Width())
        target.PutPixel(static_cast<int>(tx), static_cast<int>(ty), color);
    }
  }
}

TComboBox::TComboBox(TWinParent parent) : TWinControl(parent, new QComboBox()) {
  auto* box = static_cast<QComboBox*>(Widget());
  box->setEditable(false);
  // Qt sends activated only for a pick by the user, so SetItemIndex and SetItems do not run
  // OnChange.
  QObject::connect(box, &QComboBox::activated, [this] {
    if (OnChange) RunHandler([this] { OnChange(this); });
  });
}

void TComboBox::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  auto* box = static_cast<QComboBox*>(Widget());
  box->clear();
  for (const std::string& item : items_) box->addItem(ToQString(item));
  // Qt selects the first item added to an empty box by itself; this returns to no choice.
  box->setCurrentIndex(-1);
}

int TComboBox::ItemIndex() const { return static_cast<QComboBox*>(Widget())->currentIndex(); }

void TComboBox::SetItemIndex(int index) {
  // An index outside the list clears the choice.
  static_cast<QComboBox*>(Widget())->setCurrentIndex(index >= 0 && index < static_cast<int>(items_.size()) ? index : -1);
}

std::string TComboBox::Text() const {
  const int index = ItemIndex();
  // Taken from items_ rather than the widget, so the caller gets back the bytes it passed to
  // SetItems.
  return index >= 0 ? items_[static_cast<std::size_t>(index)] : std::string();
}

TEdit::TEdit(TWinParent parent) : TWinControl(parent, new QLineEdit()) {
  auto* edit = static_cast<QLineEdit*>(Widget());
  // textEdited is sent for the user's edits but not for setText, so a change by the program
  // reports itself once, through SetText.
  QObject::connect(edit, &QLineEdit::textEdited, [this](const QString& text) {
    RunHandler([&] { Changed(text.toStdString()); });
  });
}

void TEdit::SetText(const std::string& text) {
  static_cast<QLineEdit*>(Widget())->setText(ToQString(text));
  // Passes on the caller's own bytes, not the widget's converted text. OnChange then runs inside
  // this call, without RunHandler.
  Changed(text);
}

// Text equal to the current one runs no event. text_ is stored before OnChange, so the handler
// already reads the new text, and setting that same text again from the handler does not recurse.
void TEdit::Changed(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  if (OnChange) OnChange(this);
}

TCheckBox::TCheckBox(TWinParent parent) : TWinControl(parent, new QCheckBox()) {
  // clicked comes from the user's press and not from setChecked, so SetChecked runs no OnClick.
  QObject::connect(static_cast<QCheckBox*>(Widget()), &QCheckBox::clicked, [this] {
    if (OnClick) RunHandler([this] { OnClick(this); });
  });
}

void TCheckBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  static_cast<QCheckBox*>(Widget())->setText(ToQString(caption));
}

bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(Widget())->isChecked(); }

void TCheckBox::SetChecked(bool checked) { static_cast<QCheckBox*>(Widget())->setChecked(checked); }

TMemo::TMemo(TWinParent parent) : TWinControl(parent, new QTextEdit()) {
  auto* edit = static_cast<QTextEdit*>(Widget());
  edit->setAcceptRichText(false);
  edit->setTabChangesFocus(true);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The wrap follows the control's width, not the viewport's, so the lines are the same
  // whether the memo has been shown yet or not.
  edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
  // A word longer than the line is broken inside, as there is no horizontal scroll bar to reach
  // its end.
  edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  SetColor(clWindow);
  FontChanged();
}

void TMemo::BoundsChanged() {
  auto* edit = static_cast<QTextEdit*>(Widget());
  // The frame takes its width on both sides: a memo 200 wide with a frame of 2 wraps at 196. A
  // control narrower than its frame gives 0, not a negative width.
  edit->setLineWrapColumnOrWidth(std::max(Width() - 2 * edit->frameWidth(), 0));
}

std::vector<std::string> TMemo::Lines() const {
  auto* edit = static_cast<QTextEdit*>(Widget());
  QTextDocument* document = edit->document();
  document->documentLayout()->documentSize();  // lays out every block now
  std::vector<std::string> lines;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) {
      lines.push_back(text.toStdString());
      continue;
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      QString shown = text.mid(line.textStart(), line.textLength());
      // Shift+Enter's line separator breaks the line as Enter does; it is not part of it.
      if (shown.endsWith(QChar::LineSeparator)) shown.chop(1);
      lines.push_back(shown.toStdString());
    }
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void TMemo::ClearLines() { static_cast<QTextEdit*>(Widget())->clear(); }

void TMemo::AddLine(const std::string& line) {
  auto* edit = static_cast<QTextEdit*>(Widget());
  QTextDocument* document = edit->document();
  // Read before anything is inserted. An empty document already has one block, which the first
  // line fills; a new block there would leave a blank line on top.
  const bool empty = document->isEmpty();
  QTextCursor cursor(document);
  cursor.movePosition(QTextCursor::End);
  if (!empty) cursor.insertBlock();
  cursor.insertText(ToQString(line));
}

void TMemo::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  QTextDocument* document = static_cast<QTextEdit*>(Widget())->document();
  // Changes a copy of the current option, so that the wrap mode and other settings stay. As the
  // document's default it also holds for lines added later.
  QTextOption option = document->defaultTextOption();
  option.setAlignment(QtAlignment(alignment));
  document->setDefaultTextOption(option);
}

void TMemo::SetColor(TColor color) {
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, ToQColor(color));
  Widget()->setPalette(palette);
}

void TMemo::SetBorder(TBorder border) {
  static_cast<QTextEdit*>(Widget())->setFrameShape(border == TBorder::None ? QFrame::NoFrame : QFrame::StyledPanel);
  // The frame's width has changed with its shape, so the wrap width must be worked out again.
  BoundsChanged();
}

void TMemo::FontChanged() {
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Text, ToQColor(Font().Color));
  Widget()->setPalette(palette);
}

TRadioButton::TRadioButton(TWinParent parent) : TWinControl(parent, new QRadioButton()) {
  // As with the check box, only a press by the user runs OnClick.
  QObject::connect(static_cast<QRadioButton*>(Widget()), &QRadioButton::clicked, [this] {
    if (OnClick) RunHandler([this] { OnClick(this); });
  });
}

void TRadioButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  static_cast<QRadioButton*>(Widget())->setText(ToQString(caption));
}

bool TRadioButton::Checked() const { return static_cast<QRadioButton*>(Widget())->isChecked(); }

// Checking one button makes Qt uncheck the others under the same parent widget, and none of them
// runs OnClick.
void TRadioButton::SetChecked(bool checked) { static_cast<QRadioButton*>(Widget())->setChecked(checked); }

// Keeps no list of buttons and no chosen index; the state stays in the radio buttons themselves.
TRadioGroup::TRadioGroup(TWinParent parent) : TWinControl(parent, new QGroupBox()) {}

void TRadioGroup::SetCaption(const std::string& caption) {
  caption_ = caption;
  static_cast<QGroupBox*>(Widget())->setTitle(ToQString(caption));
}
