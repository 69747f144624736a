// The window service's operations, each written once: the Window interface
// declares them from this list, and each host's window (SDL, the tests' fake)
// declares its overrides from it, so that an operation is added in one place.
// A file that includes the list defines WINDOW_OPERATION(Ret, Name, (parameters))
// first. No include guard: each inclusion expands the list again.

WINDOW_OPERATION(DesktopInfo, Desktop, ())

// The class is what another running copy finds: false when registration
// fails. iconId names the program's icon resource; 0 the system default.
WINDOW_OPERATION(bool, RegisterClass, (int iconId))
WINDOW_OPERATION(void, UnregisterClass, ())
WINDOW_OPERATION(void, SetClassIcon, (int iconId))

// The window rectangle whose client area is client, for a style.
WINDOW_OPERATION(WindowRect, AdjustRect, (const WindowRect& client, WindowStyle style))
// Creates the window (not yet shown) at a window rectangle; texts are
// Shift-JIS. The creating thread is the one that receives its messages.
WINDOW_OPERATION(bool, Create, (const std::string& title, const WindowRect& window, WindowStyle style))
// Destroys the window; the caller runs its own destroy handling.
WINDOW_OPERATION(void, Destroy, ())
WINDOW_OPERATION(bool, Exists, ())
WINDOW_OPERATION(void, Show, ())
WINDOW_OPERATION(void, SetTitle, (const std::string& title))
WINDOW_OPERATION(void, SetStyle, (WindowStyle style))
WINDOW_OPERATION(void, SetWindowRect, (const WindowRect& window, bool redraw))
WINDOW_OPERATION(WindowRect, GetWindowRect, ())
WINDOW_OPERATION(WindowRect, GetClientRect, ())
// Brings the window to the foreground (and keeps it above others).
WINDOW_OPERATION(void, BringToFront, (bool topmost))
WINDOW_OPERATION(void, ShowCursor, (bool show))
WINDOW_OPERATION(void, InhibitScreenSaver, (bool inhibit))
WINDOW_OPERATION(void, EnableTextInput, (bool enable))

// The queue. Only the thread that created the window sees its messages;
// other threads find it empty. Peek looks without removing.
WINDOW_OPERATION(bool, PeekEvent, (WindowEvent* event))
WINDOW_OPERATION(bool, TakeEvent, (WindowEvent* event))
// Takes the first queued message of one kind, wherever it stands.
WINDOW_OPERATION(bool, TakeEventOfKind, (WindowEventKind kind, WindowEvent* event))
WINDOW_OPERATION(void, PostEvent, (const WindowEvent& event))
