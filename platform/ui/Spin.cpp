/*
 * A spin box whose value lives as text in TSpinEdit, while SpinWidget only shows it. An arrow or
 * key step reaches stepBy, which calls back TSpinEdit::StepBy; that reads Value, adds the steps
 * and writes the clamped result through SetValue and SetText to the widget.
 */
#include "platform/ui/Spin.h"

#include <algorithm>
#include <climits>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/Forms.h"

class SpinWidget : public QAbstractSpinBox {
public:
  explicit SpinWidget(TSpinEdit& spin) : spin_(spin) {
    lineEdit()->setReadOnly(true);  // no typing, no pasting
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    lineEdit()->setAcceptDrops(false);
    setAcceptDrops(false);
  }

  void ShowText(const QString& text) { lineEdit()->setText(text); }

  void stepBy(int steps) override { RunHandler([&] { spin_.StepBy(steps); }); }

protected:
  // Both arrows stay enabled at the limits; there SetValue's clamp leaves the number unchanged.
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

  void keyPressEvent(QKeyEvent* e) override {
    const bool paste = e->matches(QKeySequence::Paste);
    const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint();
    if (paste || typed) {
      QApplication::beep();
      e->accept();
      return;
    }
    QAbstractSpinBox::keyPressEvent(e);
  }

private:
  TSpinEdit& spin_;
};

TSpinEdit::TSpinEdit(TWinParent parent) : TWinControl(parent, new SpinWidget(*this)) {}

void TSpinEdit::SetText(const std::string& text) {
  text_ = text;
  static_cast<SpinWidget*>(Widget())->ShowText(ToQString(text_));
}

// Text that is no number counts as MinValue, so with the default range one step up from an empty
// text gives 1.
int TSpinEdit::Value() const {
  try {
    return std::clamp(StrToInt(text_), MinValue, MaxValue);
  } catch (const EConvertError&) {
    return MinValue;
  }
}

void TSpinEdit::SetValue(int value) { SetText(IntToStr(std::clamp(value, MinValue, MaxValue))); }

void TSpinEdit::StepBy(int steps) {
  // Summed in 64 bits, as INT_MAX + 1 would overflow an int.
  const long long next = static_cast<long long>(Value()) + steps;
  SetValue(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
}
