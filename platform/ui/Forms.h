#pragma once
// Forms, the application object and the screen.
//
// Every form keeps an image of its client area, the window surface. A repaint renders
// the controls into it in their order; drawing through the form's Canvas writes into it
// at once, outside the paint cycle, and stays until the next repaint of what lies under
// it. The widget's paint event only copies the surface to the screen.
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include <QMargins>

#include "platform/core/AppHooks.h"
#include "platform/core/Classes.h"
#include "platform/core/Graphics.h"
#include "platform/ui/Controls.h"

class QApplication;
class QTimer;
class QWidget;
class FormWidget;
class FormWindow;

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsToolWindow };
enum class TPosition { poDesigned, poScreenCenter };
enum class TFormStyle { fsNormal, fsStayOnTop };

// The buttons of the title bar; the system menu carries the close box.
struct TBorderIcons {
  bool SystemMenu = true;
  bool Minimize = true;
  bool Maximize = true;
};

class TButton;
class TMainMenu;
class TWinControl;
enum class TCloseAction { caNone, caHide, caFree };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TForm : public TObject {
public:
  TForm();
  ~TForm() override;

  // Bounds of the window, frame included: the window manager's frame lies around the
  // client area. Each setter takes effect at once; while the frame is not known yet (the
  // window was never shown), the window is set right once the window manager has framed it.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  int ClientWidth() const;
  int ClientHeight() const;
  // The client area's top-left corner on the screen.
  int ClientScreenLeft() const;
  int ClientScreenTop() const;
  void SetClientWidth(int value);
  void SetClientHeight(int value);

  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons icons);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle style);
  // A disabled window takes no input, and refuses the window manager's close request.
  bool Enabled() const;
  void SetEnabled(bool value);
  // The main menu, a menu bar above the client area; the client sizes hold below it.
  void SetMenu(TMainMenu& menu);
  // The control that has the focus when the window is first shown.
  TWinControl* ActiveControl = nullptr;
  // The button that a close request answers when the window has no close box, and
  // that Escape presses; set by TButton::SetCancel.
  TButton* CancelButton = nullptr;
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TPosition Position = TPosition::poDesigned;  // applied when the form is first shown
  bool ShowHint = false;
  TColor Color = clBtnFace;

  TNotifyEvent OnCreate;
  // After the window's size changed, by the program or by the user.
  TNotifyEvent OnResize;
  // Asked first when the window is to close; CanClose false keeps it open.
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;

  // Runs OnCreate; an exception that escapes it is shown in the default error box and
  // the form lives on. TApplication::CreateForm calls it once the form is built.
  void DoCreate();

  // The window surface, first brought up to date with the graphic controls, so that what
  // is read or drawn is what the form shows now, painted or not.
  TCanvas& Canvas();

  void Show();
  void Hide();
  bool Visible() const;
  // Runs OnCloseQuery, then OnClose; unless either keeps it, the window goes, and the
  // program ends when it was the main form.
  void Close();
  // What the window manager's close box asks: nothing while the window is disabled, its
  // Cancel button when it has no close box, else Close.
  void CloseRequest();
  // Renders every control into the surface now and shows the result, also when the
  // window has just been shown and the window system has not mapped it yet. Nothing is
  // rendered once a termination is pending.
  void Repaint();

  // The client area's widget: it shows the surface and holds the windowed controls.
  QWidget* Widget() const;
  QWidget* ClientArea() const { return Widget(); }
  // The top-level window, frame and menu bar included.
  QWidget* Window() const;

private:
  friend class TControl;
  friend class FormWidget;
  friend class FormWindow;
  void AddControl(TControl& control);
  void RemoveControl(TControl& control);
  void ControlInvalidated();
  void RenderControls();
  void ResizeSurface();
  void LayOut();
  void ApplyWindowFlags();
  void SetClientSize(int width, int height);
  QMargins FrameMargins() const;
  void MoveFrame(int left, int top);
  void ResizeFrame(int width, int height);
  void KeepFrame();
  void WatchFrame();
  // Every form of the application but its main form stays above the main form.
  void StayAboveParent();
  void UndoMinimize();
  int MenuHeight() const;
  void WaitUntilMapped();
  bool HasCloseBox() const;
  bool FixedSize() const;
  TControl* ControlAt(int x, int y) const;

  std::unique_ptr<FormWindow> window_;
  FormWidget* widget_;  // owned by window_
  TBitmap surface_;
  std::vector<TControl*> controls_;
  bool controlsInvalid_ = true;
  bool rendering_ = false;
  bool positioned_ = false;
  bool centring_ = false;  // placed at the screen's centre when it was shown
  bool mappingPending_ = false;  // shown, and not yet repainted since
  bool popup_ = false;  // shown while another form is the application's main form
  // Frame bounds asked for before the window manager had framed the window.
  std::optional<std::pair<int, int>> wantedFrameAt_;
  std::optional<std::pair<int, int>> wantedFrameSize_;
  mutable QMargins margins_;
  std::unique_ptr<QTimer> frameWatch_;
  int frameLooks_ = 0;
  TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
  TBorderIcons borderIcons_;
  TFormStyle formStyle_ = TFormStyle::fsNormal;
  std::string caption_;
};

// A form that takes no input while the object lives; its earlier state comes back after,
// also when an exception leaves the scope.
class TInputSuspended {
public:
  explicit TInputSuspended(TForm& form) : form_(form), wasEnabled_(form.Enabled()) { form_.SetEnabled(false); }
  ~TInputSuspended() { form_.SetEnabled(wasEnabled_); }
  TInputSuspended(const TInputSuspended&) = delete;
  TInputSuspended& operator=(const TInputSuspended&) = delete;

private:
  TForm& form_;
  bool wasEnabled_;
};

class TApplication {
public:
  // Uses the QApplication that exists already (tests), or makes one that is given the
  // program's name and nothing else: neither program has a command-line option, so none
  // of Qt's own options may change what it does.
  TApplication();
  explicit TApplication(const char* programName);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  std::string Title;
  // The help file's name, without folder; its contents page is shown by HelpContents.
  std::string HelpFile;

  // Creates a form; the first one created is the main form, shown when Run starts
  // (OnCreate runs during the creation).
  template <class T>
  T& CreateForm() {
    auto form = std::make_unique<T>();
    T& ref = *form;
    AdoptForm(std::move(form));
    ref.DoCreate();
    return ref;
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and runs the message loop until it closes.
  void Run();
  void ProcessMessages();
  // Ends the message loop; Terminated() tells that it was asked.
  void Terminate();
  bool Terminated() const { return terminated_; }
  // The default error box for an exception that escaped an event handler.
  void ShowException(const std::exception& e);
  // Shows the contents page of HelpFile, read from the program's folder, in a help
  // window of the program; an information message names a help file that is missing.
  void HelpContents();
  // SIGTERM, SIGINT and SIGHUP close the main form the normal way.
  void CloseMainFormOnSignals();
  // The window that a box or a dialog of the program stays above: the form shown last
  // that is still shown, else the main form.
  QWidget* TopWindow() const;

private:
  friend class TForm;
  void AdoptForm(std::unique_ptr<TForm> form);
  void Shown(TForm& form);
  void Forget(TForm& form);
  std::unique_ptr<QWidget> MakeHelpWindow() const;
  void InstallHooks();
  struct SignalPipe;

  std::string programName_;
  int qtArgc_ = 1;
  char* qtArgv_[2] = {nullptr, nullptr};  // QApplication keeps them for its lifetime
  std::unique_ptr<QApplication> ownApp_;
  std::unique_ptr<SignalPipe> signals_;
  std::unique_ptr<QWidget> helpWindow_;
  std::vector<std::unique_ptr<TForm>> forms_;
  std::vector<TForm*> shown_;  // in the order they were last shown
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

// The one application object; exists while a TApplication lives.
extern TApplication* Application;

// Makes window stay above parent while both are shown: its window manager's transient
// hint. Only a dialog or tool window carries it.
void StayAbove(QWidget& window, QWidget* parent);

// Runs an event handler the way the message loop does: an exception that escapes it is
// shown in the default error box instead of ending the program.
void RunHandler(const std::function<void()>& handler);

// Runs routine when the application object goes, before Qt's own clean-up: for
// windows that belong to no form list, such as a library's own progress window.
void AtApplicationExit(void (*routine)());

namespace Screen {
int Width();
int Height();
int BitsPerPixel();
void SetCursor(TCursor cursor);
TCursor Cursor();
}  // namespace Screen
