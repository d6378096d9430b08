#include "platform/ui/Forms.h"

#include <csignal>
#include <cstdio>
#include <iostream>

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QToolTip>
#include <QWidget>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"

TApplication* Application = nullptr;

namespace {

TMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    default: return TMouseButton::mbLeft;
  }
}

TShiftState ShiftOf(const QMouseEvent& e) {
  TShiftState s;
  s.Shift = e.modifiers() & Qt::ShiftModifier;
  s.Ctrl = e.modifiers() & Qt::ControlModifier;
  s.Alt = e.modifiers() & Qt::AltModifier;
  s.Left = e.buttons() & Qt::LeftButton;
  s.Right = e.buttons() & Qt::RightButton;
  s.Middle = e.buttons() & Qt::MiddleButton;
  return s;
}

QImage ToImage(const TBitmap& surface) {
  QImage image(surface.Width(), surface.Height(), QImage::Format_RGB32);
  for (int y = 0; y < surface.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < surface.Width(); ++x) {
      const TColor c = surface.GetPixel(x, y);
      line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
  }
  return image;
}

}  // namespace

// The top-level widget of a form: it shows the window surface and hands the mouse to
// the controls.
class FormWidget : public QWidget {
public:
  explicit FormWidget(TForm& form) : form_(form) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    if (form_.controlsInvalid_) form_.RenderControls();
    QPainter painter(this);
    painter.drawImage(0, 0, ToImage(form_.surface_));
  }

  void resizeEvent(QResizeEvent*) override { form_.ResizeSurface(); }

  void closeEvent(QCloseEvent* e) override {
    e->ignore();  // the form decides, and hides itself
    RunHandler([this] { form_.Close(); });
  }

  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      TControl* control = form_.ShowHint ? form_.ControlAt(help->pos().x(), help->pos().y()) : nullptr;
      if (control && !control->Hint.empty())
        QToolTip::showText(help->globalPos(), QString::fromStdString(control->Hint), this);
      else
        QToolTip::hideText();
      return true;
    }
    return QWidget::event(e);
  }

  void mousePressEvent(QMouseEvent* e) override {
    TControl* control = form_.ControlAt(X(e), Y(e));
    captured_ = control;
    if (control && control->OnMouseDown)
      RunHandler([&] {
        control->OnMouseDown(control, ButtonOf(e->button()), ShiftOf(*e), X(e) - control->Left(), Y(e) - control->Top());
      });
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    TControl* control = captured_ ? captured_ : form_.ControlAt(X(e), Y(e));
    if (control && control->OnMouseMove)
      RunHandler([&] { control->OnMouseMove(control, ShiftOf(*e), X(e) - control->Left(), Y(e) - control->Top()); });
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    TControl* control = captured_ ? captured_ : form_.ControlAt(X(e), Y(e));
    captured_ = nullptr;
    if (!control) return;
    // The release handler runs first; a right-button release then opens the popup menu.
    if (control->OnMouseUp)
      RunHandler([&] {
        control->OnMouseUp(control, ButtonOf(e->button()), ShiftOf(*e), X(e) - control->Left(), Y(e) - control->Top());
      });
    if (e->button() == Qt::RightButton && control->PopupMenu) {
      const QPoint at = e->globalPosition().toPoint();
      control->PopupMenu->Popup(at.x(), at.y());
    }
  }

private:
  // The pointer's position in the window as it stands now: a handler may move the window
  // between two events, and the position must follow the window, not the event's origin.
  int X(QMouseEvent* e) const { return mapFromGlobal(e->globalPosition().toPoint()).x(); }
  int Y(QMouseEvent* e) const { return mapFromGlobal(e->globalPosition().toPoint()).y(); }

  TForm& form_;
  TControl* captured_ = nullptr;
};

TForm::TForm() : widget_(std::make_unique<FormWidget>(*this)), surface_(0, 0, TPixelFormat::pf24bit) {
  widget_->resize(300, 200);
  surface_.Canvas().OnChange = [this] {
    if (!rendering_) widget_->update();
  };
  ResizeSurface();
}

TForm::~TForm() = default;

int TForm::Left() const { return widget_->x(); }
int TForm::Top() const { return widget_->y(); }
int TForm::Width() const { return widget_->frameGeometry().width(); }
int TForm::Height() const { return widget_->frameGeometry().height(); }
int TForm::ClientWidth() const { return widget_->width(); }
int TForm::ClientHeight() const { return widget_->height(); }

void TForm::SetLeft(int value) { widget_->move(value, Top()); }
void TForm::SetTop(int value) { widget_->move(Left(), value); }

void TForm::SetWidth(int value) { SetClientWidth(value - (Width() - ClientWidth())); }
void TForm::SetHeight(int value) { SetClientHeight(value - (Height() - ClientHeight())); }

void TForm::SetClientWidth(int value) {
  widget_->resize(std::max(value, 0), ClientHeight());
  ResizeSurface();
}

void TForm::SetClientHeight(int value) {
  widget_->resize(ClientWidth(), std::max(value, 0));
  ResizeSurface();
}

void TForm::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  const bool wasVisible = widget_->isVisible();
  switch (style) {
    case TBorderStyle::bsNone: widget_->setWindowFlags(Qt::Window | Qt::FramelessWindowHint); break;
    case TBorderStyle::bsSizeable: widget_->setWindowFlags(Qt::Window); break;
  }
  if (wasVisible) widget_->show();
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  widget_->setWindowTitle(QString::fromStdString(caption));
}

TCanvas& TForm::Canvas() { return surface_.Canvas(); }

void TForm::DoCreate() {
  if (OnCreate) RunHandler([this] { OnCreate(this); });
}

void TForm::Show() {
  if (!positioned_ && Position == TPosition::poScreenCenter) {
    widget_->move((Screen::Width() - Width()) / 2, (Screen::Height() - Height()) / 2);
  }
  positioned_ = true;
  widget_->show();
}

void TForm::Hide() { widget_->hide(); }

bool TForm::Visible() const { return widget_->isVisible(); }

void TForm::Close() {
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  Hide();
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::Repaint() {
  RenderControls();
  widget_->repaint();
}

QWidget* TForm::Widget() const { return widget_.get(); }

void TForm::AddControl(TControl& control) {
  controls_.push_back(&control);
  ControlInvalidated();
}

void TForm::RemoveControl(TControl& control) { std::erase(controls_, &control); }

void TForm::ControlInvalidated() {
  if (controlsInvalid_) return;  // a repaint is already due
  controlsInvalid_ = true;
  widget_->update();
}

void TForm::RenderControls() {
  rendering_ = true;
  TCanvas& canvas = surface_.Canvas();
  canvas.Brush.Color = Color;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(Rect(0, 0, surface_.Width(), surface_.Height()));
  for (TControl* control : controls_)
    if (control->Visible()) control->Paint(canvas);
  rendering_ = false;
  controlsInvalid_ = false;
}

void TForm::ResizeSurface() {
  if (surface_.Width() == ClientWidth() && surface_.Height() == ClientHeight()) return;
  surface_.SetSize(ClientWidth(), ClientHeight());
  controlsInvalid_ = false;
  ControlInvalidated();
}

TControl* TForm::ControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (c->Visible() && x >= c->Left() && x < c->Left() + c->Width() && y >= c->Top() && y < c->Top() + c->Height())
      return c;
  }
  return nullptr;
}

// Signals reach the message loop through a socket pair: the handler only writes a byte.
struct TApplication::SignalPipe {
  static inline int writeEnd = -1;
  int fds[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;

  ~SignalPipe() {
    writeEnd = -1;
    notifier.reset();
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  static void OnSignal(int) {
    const char byte = 1;
    if (writeEnd < 0) return;
    [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
  }
};

TApplication::TApplication() {
  Q_ASSERT_X(QCoreApplication::instance(), "TApplication", "needs a QApplication");
  InstallHooks();
}

TApplication::TApplication(int& argc, char** argv) {
  if (!QCoreApplication::instance()) ownApp_ = std::make_unique<QApplication>(argc, argv);
  InstallHooks();
}

TApplication::~TApplication() {
  forms_.clear();
  signals_.reset();
  AppHooks::InstallProcessMessages(nullptr);
  AppHooks::InstallSetCursor(nullptr);
  if (Application == this) Application = nullptr;
}

void TApplication::InstallHooks() {
  Application = this;
  QApplication::setQuitOnLastWindowClosed(false);
  AppHooks::InstallProcessMessages([] { QCoreApplication::processEvents(); });
  AppHooks::InstallSetCursor([](TCursor cursor) {
    QGuiApplication::restoreOverrideCursor();
    if (cursor == TCursor::crHourGlass) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  });
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  if (!mainForm_ || terminated_) return;
  mainForm_->Show();
  QCoreApplication::exec();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::exit(0);
}

void TApplication::ShowException(const std::exception& e) {
  std::cerr << Title << ": " << e.what() << std::endl;
  ShowMessageBox(TMessageBox{TMsgDlgType::mtError, Title, e.what(), {"OK"}});
}

void TApplication::CloseMainFormOnSignals() {
  if (signals_) return;
  signals_ = std::make_unique<SignalPipe>();
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signals_->fds) != 0) return;
  SignalPipe::writeEnd = signals_->fds[0];
  signals_->notifier = std::make_unique<QSocketNotifier>(signals_->fds[1], QSocketNotifier::Read);
  QObject::connect(signals_->notifier.get(), &QSocketNotifier::activated, [this] {
    char byte;
    [[maybe_unused]] const auto got = ::read(signals_->fds[1], &byte, 1);
    if (mainForm_) RunHandler([this] { mainForm_->Close(); });
  });
  struct sigaction action {};
  action.sa_handler = &SignalPipe::OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

void RunHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    if (Application)
      Application->ShowException(e);
    else
      std::cerr << e.what() << std::endl;
  }
}

void AtApplicationExit(void (*routine)()) { qAddPostRoutine(routine); }

namespace Screen {

int Width() { return QGuiApplication::primaryScreen()->geometry().width(); }
int Height() { return QGuiApplication::primaryScreen()->geometry().height(); }
int BitsPerPixel() { return QGuiApplication::primaryScreen()->depth(); }
void SetCursor(TCursor cursor) { AppHooks::SetCursor(cursor); }
TCursor Cursor() { return AppHooks::Cursor(); }

}  // namespace Screen
