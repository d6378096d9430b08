#pragma once
// The standard controls: buttons, group boxes, labels, drop-down lists, edits, memos,
// check boxes and radio buttons.
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

class QLabel;

enum class TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

class TButton : public TWinControl {
public:
  explicit TButton(TWinParent parent);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // The button that Escape presses and that a close request answers when the window has
  // no close box.
  void SetCancel(bool cancel);
  TNotifyEvent OnClick;
  // Runs OnClick as a press of the button does.
  void Click();

private:
  std::string caption_;
};

class TGroupBox : public TWinControl {
public:
  explicit TGroupBox(TWinParent parent);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

private:
  std::string caption_;
};

// A label. On the form itself it is a graphic control painted into the window surface
// (a transparent one draws only its glyphs); inside a group box it is a widget.
// Lines end at CR; AutoSize fits the box to the text, one line high and zero wide when
// the caption is empty. "&" is shown as it is.
class TLabel : public TControl {
public:
  explicit TLabel(TWinParent parent);
  ~TLabel() override;

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  TColor Color() const { return color_; }
  void SetColor(TColor color);

  void Paint(TCanvas& surface) override;

protected:
  void FontChanged() override;

private:
  void Changed();
  QLabel* Shown() const;
  std::string caption_;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool autoSize_ = true;
  bool transparent_ = false;
  TColor color_ = clBtnFace;
};

// A drop-down list from which the user can only pick (no typing); ItemIndex -1 when no
// item is chosen, and Text is then empty.
class TComboBox : public TWinControl {
public:
  explicit TComboBox(TWinParent parent);
  void SetItems(const std::vector<std::string>& items);
  const std::vector<std::string>& Items() const { return items_; }
  int ItemIndex() const;
  void SetItemIndex(int index);
  std::string Text() const;
  TNotifyEvent OnChange;

private:
  std::vector<std::string> items_;
};

// A one-line text box. Text keeps the bytes that the program set until the user edits
// it; OnChange runs on every change of the text, whoever made it.
class TEdit : public TWinControl {
public:
  explicit TEdit(TWinParent parent);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  TNotifyEvent OnChange;

private:
  void Changed(std::string text);
  std::string text_;
};

class TCheckBox : public TWinControl {
public:
  explicit TCheckBox(TWinParent parent);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Checked() const;
  void SetChecked(bool checked);
  TNotifyEvent OnClick;

private:
  std::string caption_;
};

// A text box of several lines that wraps long lines at its width. Its lines are the lines
// as it shows them, a wrapped line giving two or more; an empty last line does not count,
// so an empty memo has no line.
class TMemo : public TWinControl {
public:
  explicit TMemo(TWinParent parent);
  std::vector<std::string> Lines() const;
  void ClearLines();
  // Appends a line (which may then wrap into several).
  void AddLine(const std::string& line);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  void SetColor(TColor color);
  enum class TBorder { None, Single };
  void SetBorder(TBorder border);

protected:
  void FontChanged() override;
  void BoundsChanged() override;

private:
  TAlignment alignment_ = TAlignment::taLeftJustify;
};

// A radio button; the radio buttons of one parent form one group, one of them checked.
class TRadioButton : public TWinControl {
public:
  explicit TRadioButton(TWinParent parent);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Checked() const;
  void SetChecked(bool checked);
  TNotifyEvent OnClick;

private:
  std::string caption_;
};

// The frame of a group of radio buttons, which lie inside it.
class TRadioGroup : public TWinControl {
public:
  explicit TRadioGroup(TWinParent parent);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

private:
  std::string caption_;
};
