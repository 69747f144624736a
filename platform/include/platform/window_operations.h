// The window service's operations, each written once: the Window interface
// declares them from this list, and each host, fake and wrapper declares its
// overrides from it (platform/operations.h), so that an operation is added in
// one place. A file that includes the list defines
// PLATFORM_OPERATION(Ret, Name, (parameters), (arguments)) first. No include
// guard: each inclusion expands the list again.

PLATFORM_OPERATION(DesktopInfo, Desktop, (), ())

// The class is what another running copy finds: false when registration
// fails. iconId names the program's icon resource; 0 the system default.
PLATFORM_OPERATION(bool, RegisterClass, (int iconId), (iconId))
PLATFORM_OPERATION(void, UnregisterClass, (), ())
PLATFORM_OPERATION(void, SetClassIcon, (int iconId), (iconId))

// The window rectangle whose client area is client, for a style.
PLATFORM_OPERATION(WindowRect, AdjustRect, (const WindowRect& client, WindowStyle style), (client, style))
// Creates the window (not yet shown) at a window rectangle; the title is
// UTF-8. The creating thread is the one that receives its messages.
PLATFORM_OPERATION(bool, Create, (const std::string& title, const WindowRect& window, WindowStyle style),
                   (title, window, style))
// Destroys the window; the caller runs its own destroy handling.
PLATFORM_OPERATION(void, Destroy, (), ())
PLATFORM_OPERATION(bool, Exists, (), ())
PLATFORM_OPERATION(void, Show, (), ())
// The title in UTF-8.
PLATFORM_OPERATION(void, SetTitle, (const std::string& title), (title))
PLATFORM_OPERATION(void, SetStyle, (WindowStyle style), (style))
PLATFORM_OPERATION(void, SetWindowRect, (const WindowRect& window, bool redraw), (window, redraw))
PLATFORM_OPERATION(WindowRect, GetWindowRect, (), ())
PLATFORM_OPERATION(WindowRect, GetClientRect, (), ())
// Brings the window to the foreground (and keeps it above others).
PLATFORM_OPERATION(void, BringToFront, (bool topmost), (topmost))
PLATFORM_OPERATION(void, ShowCursor, (bool show), (show))
PLATFORM_OPERATION(void, InhibitScreenSaver, (bool inhibit), (inhibit))
PLATFORM_OPERATION(void, EnableTextInput, (bool enable), (enable))

// The queue. Only the thread that created the window sees its messages;
// other threads find it empty. Peek looks without removing.
PLATFORM_OPERATION(bool, PeekEvent, (WindowEvent* event), (event))
PLATFORM_OPERATION(bool, TakeEvent, (WindowEvent* event), (event))
// Takes the first queued message of one kind, wherever it stands.
PLATFORM_OPERATION(bool, TakeEventOfKind, (WindowEventKind kind, WindowEvent* event), (kind, event))
PLATFORM_OPERATION(void, PostEvent, (const WindowEvent& event), (event))
