#include "platform/ui/Forms.h"

#include <csignal>
#include <cstdio>
#include <iostream>

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QFile>
#include <QImage>
#include <QTextBrowser>
#include <QUrl>
#include <QMenuBar>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include "platform/core/AppHooks.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

TApplication* Application = nullptr;

namespace {

TMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    // Further buttons, such as the side buttons of a mouse, count as the left one.
    default: return TMouseButton::mbLeft;
  }
}

TShiftState ShiftOf(const QMouseEvent& e) {
  TShiftState s;
  s.Shift = e.modifiers() & Qt::ShiftModifier;
  s.Ctrl = e.modifiers() & Qt::ControlModifier;
  s.Alt = e.modifiers() & Qt::AltModifier;
  // On a release Qt leaves the released button out of buttons(), so Left is false in the OnMouseUp
  // of a left click; the button itself is passed separately.
  s.Left = e.buttons() & Qt::LeftButton;
  s.Right = e.buttons() & Qt::RightButton;
  s.Middle = e.buttons() & Qt::MiddleButton;
  return s;
}

}  // namespace

void StayAbove(QWidget& window, QWidget* parent) {
  if (!parent || parent == &window) return;
  // Both need their native windows; the transient parent goes to the window manager when
  // the window is mapped.
  parent->winId();
  window.winId();
  window.windowHandle()->setTransientParent(parent->windowHandle());
}

// The client area of a form: it shows the window surface, hands the mouse to the
// graphic controls and holds the windowed ones.
class FormWidget : public QWidget {
public:
  FormWidget(TForm& form, QWidget* window) : QWidget(window), form_(form) {
    // Without tracking, Qt sends move events just while a button is held, and OnMouseMove would
    // miss plain movement.
    setMouseTracking(true);
    // The surface is kept at the widget's size and covers it wholly, so Qt need not clear the
    // background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    if (form_.controlsInvalid_) form_.RenderControls();
    QPainter painter(this);
    painter.drawImage(0, 0, ToQImage(form_.surface_, Rect(0, 0, form_.surface_.Width(), form_.surface_.Height())));
  }

  void resizeEvent(QResizeEvent*) override { form_.ResizeSurface(); }

  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      // Hints are looked up by position, because the graphic controls are no widgets that Qt could
      // ask for a tooltip.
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
    // The pressed control gets the moves and the release even when the pointer leaves it, so its
    // handlers may see negative positions or ones beyond its size.
    captured_ = control;
    if (control && control->OnMouseDown)
      RunHandler([&] {
        // Positions are passed relative to the control: the pointer at (50, 40) over a control at
        // (30, 30) arrives as (20, 10).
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
    // Cleared before the handler runs, so a handler that lets further events in does not leave the
    // mouse tied to this control.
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

// The top-level window of a form: the menu bar, if any, over the client area.
class FormWindow : public QWidget {
public:
  explicit FormWindow(TForm& form) : form_(form) {}
  QMenuBar* menuBar = nullptr;

protected:
  void resizeEvent(QResizeEvent*) override {
    form_.LayOut();
    if (form_.OnResize) RunHandler([this] { form_.OnResize(&form_); });
  }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) form_.UndoMinimize();
    // A click on a window that takes no input hands the keyboard to the window above it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled() && Application) {
      QWidget* top = Application->TopWindow();
      if (top && top != this && top->isVisible()) top->activateWindow();
    }
    QWidget::changeEvent(e);
  }

  void closeEvent(QCloseEvent* e) override {
    e->ignore();  // the form decides, and hides itself
    RunHandler([this] { form_.CloseRequest(); });
  }

private:
  TForm& form_;
};

// The client widget is a child of the window, which deletes it; widget_ does not own it.
TForm::TForm()
    : window_(std::make_unique<FormWindow>(*this)),
      widget_(new FormWidget(*this, window_.get())),
      surface_(0, 0, TPixelFormat::pf24bit) {
  window_->setFont(ToQFont(TFont{}));
  SetClientSize(300, 200);
  // Drawing by the program requests a repaint. RenderControls draws on the same canvas, and its
  // flag keeps that drawing from requesting yet another one.
  surface_.Canvas().OnChange = [this] {
    if (!rendering_) widget_->update();
  };
  ResizeSurface();
}

TForm::~TForm() {
  if (Application) Application->Forget(*this);
}

int TForm::Left() const { return window_->geometry().x() - FrameMargins().left(); }
int TForm::Top() const { return window_->geometry().y() - FrameMargins().top(); }
int TForm::Width() const {
  const QMargins m = FrameMargins();
  return window_->width() + m.left() + m.right();
}
int TForm::Height() const {
  const QMargins m = FrameMargins();
  return window_->height() + m.top() + m.bottom();
}
int TForm::ClientWidth() const { return widget_->width(); }
int TForm::ClientHeight() const { return widget_->height(); }
int TForm::ClientScreenLeft() const { return widget_->mapToGlobal(QPoint(0, 0)).x(); }
int TForm::ClientScreenTop() const { return widget_->mapToGlobal(QPoint(0, 0)).y(); }

void TForm::SetLeft(int value) {
  centring_ = false;
  MoveFrame(value, Top());
}
void TForm::SetTop(int value) {
  centring_ = false;
  MoveFrame(Left(), value);
}

void TForm::SetWidth(int value) { ResizeFrame(value, Height()); }
void TForm::SetHeight(int value) { ResizeFrame(Width(), value); }

// The window manager's frame as it stands, or as it stood when the window was last shown.
QMargins TForm::FrameMargins() const {
  const QWindow* handle = window_->windowHandle();
  if (handle && window_->isVisible()) margins_ = handle->frameMargins();
  return margins_;
}

// The client area is placed, as only it is the program's; the frame follows it.
void TForm::MoveFrame(int left, int top) {
  wantedFrameAt_ = {left, top};
  const QMargins m = FrameMargins();
  window_->setGeometry(QRect(QPoint(left + m.left(), top + m.top()), window_->size()));
}

void TForm::ResizeFrame(int width, int height) {
  const QMargins m = FrameMargins();
  SetClientSize(width - m.left() - m.right(), height - m.top() - m.bottom() - MenuHeight());
  wantedFrameSize_ = {width, height};
}

// A window shown for the first time gets its frame from the window manager after it was
// placed: the bounds asked for are then set again around the client area, once.
void TForm::KeepFrame() {
  if (!window_->isVisible() || (!wantedFrameAt_ && !wantedFrameSize_)) return;
  const QMargins m = FrameMargins();
  const bool framed = !m.isNull();
  auto at = wantedFrameAt_;
  const auto size = wantedFrameSize_;
  // Centred by the frame that the window manager has given it.
  if (framed && at && centring_) at = {(Screen::Width() - Width()) / 2, (Screen::Height() - Height()) / 2};
  if (size && (Width() != size->first || Height() != size->second)) ResizeFrame(size->first, size->second);
  if (at && (Left() != at->first || Top() != at->second)) MoveFrame(at->first, at->second);
  if (framed) {
    wantedFrameAt_.reset();
    wantedFrameSize_.reset();
  }
}

// The window manager frames a window in its own time after it was mapped, and tells no
// widget: its frame is looked at for a second, until it is there.
void TForm::WatchFrame() {
  if (!wantedFrameAt_ && !wantedFrameSize_) return;
  if (!frameWatch_) {
    frameWatch_ = std::make_unique<QTimer>();
    frameWatch_->setInterval(10);
    QObject::connect(frameWatch_.get(), &QTimer::timeout, [this] {
      KeepFrame();
      if ((!wantedFrameAt_ && !wantedFrameSize_) || ++frameLooks_ >= 100) {
        // No frame came: no window manager frames this window.
        frameWatch_->stop();
        wantedFrameAt_.reset();
        wantedFrameSize_.reset();
      }
    });
  }
  frameLooks_ = 0;
  frameWatch_->start();
}

// A window without a minimise box that the window manager minimised anyway (with the
// window it stays above) comes back: nothing else could bring it back.
void TForm::UndoMinimize() {
  const bool minimizeBox = borderStyle_ != TBorderStyle::bsToolWindow && borderIcons_.SystemMenu && borderIcons_.Minimize;
  if (minimizeBox) return;
  QTimer::singleShot(0, window_.get(), [w = window_.get()] {
    if (w->isVisible()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
  });
}

// A client size asked for later takes the place of a frame size asked for before.
void TForm::SetClientWidth(int value) {
  wantedFrameSize_.reset();
  SetClientSize(value, ClientHeight());
}
void TForm::SetClientHeight(int value) {
  wantedFrameSize_.reset();
  SetClientSize(ClientWidth(), value);
}

void TForm::SetClientSize(int width, int height) {
  const int w = std::max(width, 0);
  // The menu bar comes on top of the client height asked for: with a menu of 22, a height of 200
  // makes a window of 222, and LayOut gives the client area its 200.
  const int h = std::max(height, 0) + MenuHeight();
  if (FixedSize())
    window_->setFixedSize(w, h);
  else
    window_->resize(w, h);
  LayOut();
}

int TForm::MenuHeight() const { return window_->menuBar ? window_->menuBar->sizeHint().height() : 0; }

// Hidden windows get their resize events only when shown, so the client area is placed
// here at once as well as on every resize.
void TForm::LayOut() {
  const int menu = MenuHeight();
  if (window_->menuBar) window_->menuBar->setGeometry(0, 0, window_->width(), menu);
  widget_->setGeometry(0, menu, window_->width(), std::max(window_->height() - menu, 0));
  ResizeSurface();
}

bool TForm::FixedSize() const {
  return borderStyle_ == TBorderStyle::bsSingle || borderStyle_ == TBorderStyle::bsToolWindow;
}

bool TForm::HasCloseBox() const { return borderStyle_ != TBorderStyle::bsNone && borderIcons_.SystemMenu; }

void TForm::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  // setFixedSize works by setting the minimum and maximum size; unless these are lifted, a form
  // that was fixed would stay so.
  if (!FixedSize()) {
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  // Applies the present size again, which pins the window if the new style is a fixed one.
  SetClientSize(ClientWidth(), ClientHeight());
  ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  borderIcons_ = icons;
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle style) {
  formStyle_ = style;
  ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
  // A window that stays above another is a dialog to the window manager: only then does it
  // get its transient hint.
  const Qt::WindowFlags window = popup_ ? Qt::Dialog : Qt::Window;
  Qt::WindowFlags flags;
  switch (borderStyle_) {
    case TBorderStyle::bsNone: flags = window | Qt::FramelessWindowHint; break;
    case TBorderStyle::bsToolWindow:
      flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (borderIcons_.SystemMenu) flags |= Qt::WindowCloseButtonHint;
      break;
    case TBorderStyle::bsSingle:
    case TBorderStyle::bsSizeable:
      flags = window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (borderIcons_.SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (borderIcons_.SystemMenu && borderIcons_.Minimize) flags |= Qt::WindowMinimizeButtonHint;
      if (borderIcons_.SystemMenu && borderIcons_.Maximize && borderStyle_ == TBorderStyle::bsSizeable)
        flags |= Qt::WindowMaximizeButtonHint;
      break;
  }
  if (formStyle_ == TFormStyle::fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  const bool wasVisible = window_->isVisible();
  window_->setWindowFlags(flags);
  if (wasVisible) window_->show();
}

bool TForm::Enabled() const { return window_->isEnabled(); }
void TForm::SetEnabled(bool value) { window_->setEnabled(value); }

void TForm::SetMenu(TMainMenu& menu) {
  // Read before the menu exists, so that the window grows by the menu's height and the client area
  // keeps its size.
  const int clientWidth = ClientWidth(), clientHeight = ClientHeight();
  window_->menuBar = menu.CreateMenuBar(window_.get());
  SetClientSize(clientWidth, clientHeight);
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  window_->setWindowTitle(QString::fromStdString(caption));
}

TCanvas& TForm::Canvas() {
  // A pending rendering must happen before the caller draws; done later, it would fill the
  // background over the new drawing. While rendering is under way the call is skipped, or a
  // control asking for the canvas would start it again.
  if (controlsInvalid_ && !rendering_) RenderControls();
  return surface_.Canvas();
}

void TForm::DoCreate() {
  if (OnCreate) RunHandler([this] { OnCreate(this); });
}

void TForm::Show() {
  centring_ = !positioned_ && Position == TPosition::poScreenCenter;
  if (centring_) MoveFrame((Screen::Width() - Width()) / 2, (Screen::Height() - Height()) / 2);
  positioned_ = true;
  const bool opening = !window_->isVisible();
  if (opening) {
    mappingPending_ = true;
    StayAboveParent();
    if (Application) Application->Shown(*this);
  }
  window_->show();
  if (!opening) return;
  KeepFrame();
  WatchFrame();
  // The window that opens takes the keyboard, at the control it gives the focus to.
  if (ActiveControl) ActiveControl->SetFocus();
  window_->activateWindow();
}

void TForm::StayAboveParent() {
  const TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main || main == this) return;
  if (!popup_) {
    popup_ = true;
    ApplyWindowFlags();
  }
  StayAbove(*window_, main->Window());
}

void TForm::Hide() {
  const bool hadKeyboard = window_->isActiveWindow();
  window_->hide();
  // Where no window manager hands the keyboard on, the window below would get none.
  if (hadKeyboard && Application) {
    QWidget* next = Application->TopWindow();
    if (next && next->isVisible()) next->activateWindow();
  }
}

bool TForm::Visible() const { return window_->isVisible(); }

void TForm::CloseRequest() {
  // Requests from the window system are ignored while the form is disabled, and without a close
  // box they act as a click on CancelButton. A direct call of Close() skips both rules.
  if (!Enabled()) return;
  if (HasCloseBox())
    Close();
  else if (CancelButton)
    CancelButton->Click();
}

void TForm::Close() {
  bool canClose = true;
  // OnCloseQuery can refuse first; then OnClose can still keep the form open with caNone. Every
  // other action hides the form without destroying it, and hiding the main form this way also ends
  // the message loop.
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  Hide();
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::Repaint() {
  WaitUntilMapped();
  if (AppHooks::TerminationPending()) return;  // the program is closing: a large window paints long
  RenderControls();
  widget_->repaint();
}

// A window reaches the screen when the window system has mapped it, in its own time; a
// repaint before that shows nothing until the handler returns to the message loop. So
// the first repaint after a show lets the window-system events in (no user input) until
// the window is there, for a second at most.
void TForm::WaitUntilMapped() {
  if (!mappingPending_) return;
  mappingPending_ = false;
  const QWindow* handle = window_->windowHandle();
  QElapsedTimer waited;
  waited.start();
  // A close asked for meanwhile does not wait for the window.
  while (handle && window_->isVisible() && !handle->isExposed() && waited.elapsed() < 1000 &&
         !AppHooks::TerminationPending()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(1);
  }
}

QWidget* TForm::Widget() const { return widget_; }
QWidget* TForm::Window() const { return window_.get(); }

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
  // The program draws with this same canvas and may have changed its brush, so colour and style
  // are set for each rendering.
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
  // ControlInvalidated returns at once when the flag is set; clearing it first makes sure that the
  // resized surface gets a repaint request.
  controlsInvalid_ = false;
  ControlInvalidated();
}

TControl* TForm::ControlAt(int x, int y) const {
  // Controls are painted in the order they were added, so the last one lies on top; searching
  // backwards finds the one the user sees. The right and bottom edges are outside: a control at 10
  // with width 20 takes 10 to 29.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (c->Visible() && x >= c->Left() && x < c->Left() + c->Width() && y >= c->Top() && y < c->Top() + c->Height())
      return c;
  }
  return nullptr;
}

// Signals reach the message loop through a socket pair: the handler only sets the
// termination flag, for work that runs outside the loop, and writes a byte.
struct TApplication::SignalPipe {
  // Static because a signal handler receives no object, just the signal number.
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
    AppHooks::RequestTermination();  // for work that runs outside the message loop
    const char byte = 1;
    if (writeEnd < 0) return;
    [[maybe_unused]] const auto written = ::write(writeEnd, &byte, 1);
  }
};

TApplication::TApplication() {
  Q_ASSERT_X(QCoreApplication::instance(), "TApplication", "needs a QApplication");
  InstallHooks();
}

TApplication::TApplication(const char* programName) : programName_(programName ? programName : "") {
  qtArgv_[0] = programName_.data();
  if (!QCoreApplication::instance()) ownApp_ = std::make_unique<QApplication>(qtArgc_, qtArgv_);
  InstallHooks();
}

TApplication::~TApplication() {
  helpWindow_.reset();
  shown_.clear();
  forms_.clear();
  signals_.reset();
  AppHooks::InstallProcessMessages(nullptr);
  AppHooks::InstallSetCursor(nullptr);
  AppHooks::ClearTerminationRequest();  // a signal ends the application that it came to
  if (Application == this) Application = nullptr;
}

void TApplication::InstallHooks() {
  Application = this;
  // The programs' fonts keep their names; Liberation Sans has their metrics.
  for (const char* name : {"MS Sans Serif", "Arial"}) QFont::insertSubstitution(name, "Liberation Sans");
  // Qt would otherwise end the loop when the last window is hidden; here Terminate ends it.
  QApplication::setQuitOnLastWindowClosed(false);
  AppHooks::InstallProcessMessages([] { QCoreApplication::processEvents(); });
  AppHooks::InstallSetCursor([](TCursor cursor) {
    // Qt stacks override cursors. Taking the old one off first keeps at most one, so crHourGlass
    // set twice is still undone by a single change to another cursor.
    QGuiApplication::restoreOverrideCursor();
    if (cursor == TCursor::crHourGlass) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  });
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  // The first form adopted becomes the main form, the one that Run shows and whose closing ends
  // the program.
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::Forget(TForm& form) { std::erase(shown_, &form); }

void TApplication::Shown(TForm& form) {
  std::erase(shown_, &form);
  shown_.push_back(&form);
}

QWidget* TApplication::TopWindow() const {
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
    if ((*it)->Visible()) return (*it)->Window();
  return mainForm_ ? mainForm_->Window() : nullptr;
}

void TApplication::Run() {
  // QCoreApplication::exit has no effect before exec starts, so terminated_ is what makes a
  // Terminate during start-up count.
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
  if (dynamic_cast<const EAbort*>(&e)) return;  // work given up on purpose reports nothing
  std::cerr << Title << ": " << e.what() << std::endl;
  ShowMessageBox(TMessageBox{TMsgDlgType::mtError, Title, e.what(), {"OK"}});
}

void TApplication::HelpContents() {
  // No help engine reads the old binary help format here: the help is an HTML page of the
  // same name beside the program.
  std::string name = HelpFile;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  const std::string path = ExtractFilePath(ExeName()) + name + ".html";
  if (!FileExists(path)) {
    ShowMessageBox(TMessageBox{TMsgDlgType::mtInformation, "Information", "The help file '" + path + "' has not been found.", {"OK"}});
    return;
  }
  if (!helpWindow_) helpWindow_ = MakeHelpWindow();
  helpWindow_->findChild<QTextBrowser*>()->setSource(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
  if (!helpWindow_->isVisible() && mainForm_) StayAbove(*helpWindow_, mainForm_->Window());
  helpWindow_->show();
  helpWindow_->raise();
  helpWindow_->activateWindow();
}

// The help page, with its own way out: a Close button and Escape, also where no window
// manager gives it a close box.
std::unique_ptr<QWidget> TApplication::MakeHelpWindow() const {
  auto window = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                       Qt::WindowMaximizeButtonHint);
  window->setWindowTitle(QString::fromStdString(Title));
  window->resize(640, 480);
  auto* browser = new QTextBrowser(window.get());
  browser->setOpenExternalLinks(false);
  auto* close = new QPushButton(QStringLiteral("Close"), window.get());
  auto closeHelp = [this, w = window.get()] {
    w->close();
    if (mainForm_ && mainForm_->Visible()) mainForm_->Window()->activateWindow();
  };
  QObject::connect(close, &QPushButton::clicked, window.get(), closeHelp);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window.get());
  QObject::connect(escape, &QShortcut::activated, window.get(), closeHelp);
  auto* layout = new QVBoxLayout(window.get());
  layout->addWidget(browser);
  layout->addWidget(close, 0, Qt::AlignRight);
  return window;
}

void TApplication::CloseMainFormOnSignals() {
  if (signals_) return;
  signals_ = std::make_unique<SignalPipe>();
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signals_->fds) != 0) return;
  // Set before the handlers are installed below, so that the first signal already finds its
  // descriptor.
  SignalPipe::writeEnd = signals_->fds[0];
  signals_->notifier = std::make_unique<QSocketNotifier>(signals_->fds[1], QSocketNotifier::Read);
  QObject::connect(signals_->notifier.get(), &QSocketNotifier::activated, [this] {
    char byte;
    // Takes one byte per activation; the notifier fires again while more are waiting. Close() then
    // asks OnCloseQuery as usual, so a signal can be refused.
    [[maybe_unused]] const auto got = ::read(signals_->fds[1], &byte, 1);
    if (mainForm_) RunHandler([this] { mainForm_->Close(); });
  });
  struct sigaction action {};
  action.sa_handler = &SignalPipe::OnSignal;
  sigemptyset(&action.sa_mask);
  // System calls interrupted by one of these signals are resumed where possible instead of failing
  // with EINTR.
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

// Handlers are called from Qt's event code, which exceptions must not pass through, so they end
// here as a message box, or on stderr when there is no application object.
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

// Qt runs such routines when the application object is destroyed, the last one added first.
void AtApplicationExit(void (*routine)()) { qAddPostRoutine(routine); }

namespace Screen {

// The primary screen's whole area, including any space taken by task bars; TForm::Show centres
// forms within it.
int Width() { return QGuiApplication::primaryScreen()->geometry().width(); }
int Height() { return QGuiApplication::primaryScreen()->geometry().height(); }
int BitsPerPixel() { return QGuiApplication::primaryScreen()->depth(); }
void SetCursor(TCursor cursor) { AppHooks::SetCursor(cursor); }
TCursor Cursor() { return AppHooks::Cursor(); }

}  // namespace Screen
