// The public operations, each written once. A file that includes this list
// defines the macros first and gets one line of its own per operation: the
// declarations of gamelib.h, the workers' declarations, the locked entry points
// and the test double are all made from it. Adding an operation is one line here,
// its contract in the comment above it, and its worker in the area that owns it.
//
//   GAMELIB_LOCKED(Ret, Name, (parameters), (arguments))
//     takes the call lock for its whole duration and runs the worker DoName;
//   GAMELIB_CLOSING(Ret, Name, (parameters), (arguments))
//     likewise, then closes the lock itself (the library's last call);
//   GAMELIB_PURE(Ret, Name, (parameters), (arguments))
//     touches no state shared between threads, takes no lock and has no
//     worker.
//
// Every operation returns 0 on success and -1 on failure, or a handle (or -1)
// for creating operations, unless its comment says otherwise. The comments are
// the reference: docs/reference is generated from them.
// No include guard: each inclusion expands the list again.

/// \file operation_list.h
/// \brief Every public operation of GameLib, with its contract.
///
/// Include `<gamelib/gamelib.h>`, not this file. Rules that hold for all
/// operations unless an operation says otherwise:
/// - Results are `int`: 0 success, -1 failure; creating operations return a
///   handle (never negative) or -1.
/// - A handle of the wrong kind, a deleted handle or a negative value makes the
///   operation return -1 and do nothing else, without a log line (the font
///   operations log "フォントハンドル値が異常です"); GetLastErrorText tells it.
/// - Strings (`const char*`) are Shift-JIS, NUL-terminated: a byte 0x81-0x9F or
///   0xE0-0xFC starts a two-byte character. SetTextEncoding chooses UTF-8
///   instead. Paths use `\` or `/` and are relative to the working directory.
/// - Log lines go to `AppLog.txt` (Japanese, Shift-JIS, CR LF, each line
///   starting with the milliseconds since LibInit) unless SetAppLogEnabled(0)
///   was called first; SetMessageLanguage and SetTextEncoding choose English
///   and UTF-8. The lines quoted here are the Japanese ones.
/// - Threads: every operation takes one library-wide lock for its whole
///   duration (except the pure ones), so calls from several threads run
///   one after the other. Window events are read only on the thread that ran
///   LibInit: call ProcessMessage, the drawing and the input reads there.

/// \defgroup startup Start-up and shutdown
/// @{

/// \brief Brings the library up: log, window, input, sound, display, fonts.
///
/// Applies the options set before it (SetMainWindowTitle, SetWindowIconId,
/// ChangeWindowMode, SetScreenMode, SetWindowScale, SetAppLogEnabled,
/// SetArchiveEnabled), opens the window, starts the library's message thread
/// (which calls ProcessMessage every 17 ms while the game is busy), and
/// switches the vertical-sync wait on. The draw target afterwards is the
/// front buffer (DRAW_TARGET_FRONT); select DRAW_TARGET_BACK to draw frames.
/// A missing sound device is not a failure: sound operations then return -1.
/// One copy of a program runs at a time for a user: a second copy of the same
/// program is refused, and on X11 the running copy's window is brought to the
/// front. Other GameLib programs do not count: different games run side by
/// side. A program is its executable file, known by its real path: a copy
/// started through a link or from another folder is the same program; the
/// same game built in one folder and installed in another is two. (Where the
/// system cannot tell programs apart, every GameLib program of the user
/// counts as the same one.) The lock is a file in `$XDG_RUNTIME_DIR` (else
/// `/tmp`) named after the executable's name, the user and a checksum of its
/// path, holding the running copy's process id; it goes with the process,
/// however that ends.
/// \return 0; -1 when the window or the input system cannot be set up, when
///   another copy of the same program of the same user is running (stderr
///   names it: "game: another copy is already running (process 5749)"), or
///   when the desktop or the requested screen mode has 24 bits a pixel. After a
///   failure the library is taken down again and LibInit may be tried again. A
///   display that cannot be opened, a desktop smaller than the screen in window
///   mode, a screen mode that cannot be set even at 640 x 480 x 16, or a
///   keyboard or mouse that cannot be set up ends the process with exit code -1
///   after its log line.
/// \log Deletes and re-creates `AppLog.txt` in the working directory, then logs
///   every step: the system information, "ソフトの二重起動検査... ", the window,
///   the timer check, the input devices, the sound device,
///   "画面モード変更処理を開始します" and the display,
///   "グラフィック管理系の初期化を行います". A second copy logs
///   "二重起動されています、ソフトを終了します"; a 24-bit screen logs
///   "ゲームライブラリは２４ビットカラーモードに対応していません".
/// \when Once, from the thread that will draw and read input. Calling it twice
///   without LibEnd starts `AppLog.txt` anew, fails and takes the running
///   library down.
/// \since 1.0.0
GAMELIB_LOCKED(int, LibInit, (), ())

/// \brief Takes the library down: every graph, font and sound handle, the
///   display, input, the sound device and the window.
///
/// Every handle becomes invalid. The options set before LibInit stay, so LibInit
/// may run again. Calling LibEnd twice, after a failed LibInit or before any
/// LibInit is harmless.
/// \return 0.
/// \log "グラフィック管理系の終了処理は正常に終了しました", the window's closing
///   lines, "ＣＯＭを終了... 完了", then "Alloc memory dump" listing every
///   block of the library's own memory not freed and the "Total size" line.
/// \when From the thread that ran LibInit, after the last other call.
/// \ends Every handle and every library state except the options; the call
///   lock is torn down and set up again by the next call.
/// \since 1.0.0
GAMELIB_CLOSING(int, LibEnd, (), ())

/// @}
/// \defgroup window Window and messages
/// @{

/// \brief Handles pending window events (at most 5 a call) and the library's
///   per-frame housekeeping. Call it once a frame.
///
/// While the window is inactive (the player has switched to another program,
/// in a window as in full screen) it does not return on the thread that ran
/// LibInit: it waits until the window is active again (or closed). IsKeyPressed,
/// GetPadState, PresentScreen, SetDrawTarget, SetBlendMode (when it changes the
/// mode or the parameter), DrawRectangle and LoadImageFile wait likewise.
/// Refreshes the keyboard state that IsKeyPressed and GetPadState read.
/// \return 0; -1 once the window has been closed (by the player, by Escape
///   handling of your own, or by LibEnd), and on every call after that: leave
///   the frame loop and call LibEnd.
/// \log On closing: "ウインドウを閉じようとしています",
///   "ウインドウが破棄されようとしています", "ソフトを終了する準備が整いました".
/// \when Any time; before LibInit it returns 0 and does nothing. On another
///   thread it handles no window events, only the housekeeping.
/// \since 1.0.0
GAMELIB_LOCKED(int, ProcessMessage, (), ())

/// \brief Switches between a window and full screen.
///
/// Full screen fills the desktop with the screen picture at the largest
/// whole-number scale that fits, centred on black. After LibInit the screen is
/// rebuilt: every graph and every font handle is deleted, the draw state returns
/// to its defaults (target DRAW_TARGET_FRONT, BlendNone, brightness 255): load
/// them again and select DRAW_TARGET_BACK. Sound handles are kept.
/// \param windowed 1 window, 0 full screen (the default before any call).
/// \return 0; with the current mode 0 and nothing else happens; after LibInit
///   the result of rebuilding the screen (0, -1, or -2 after falling back to
///   640 x 480 x 16, as SetScreenMode).
/// \log "ChangeWindowMode実行 ", then "ウインドウモードフラグが立てられました" or
///   "ウインドウモードフラグが倒されました" and the screen rebuild's lines.
/// \when Before LibInit it only records the choice.
/// \ends After LibInit, when the mode changes: every graph and font handle, the
///   draw state.
/// \since 1.0.0
GAMELIB_LOCKED(int, ChangeWindowMode, (int windowed), (windowed))

/// \brief Sets the window's caption.
/// \param title Shift-JIS text, or UTF-8 after SetTextEncoding(TEXT_ENCODING_UTF8)
///   (an invalid sequence shows as U+FFFD); null or empty gives "GameLib" at
///   window creation.
/// \return 0.
/// \when Any time: before LibInit it is kept for the window's creation.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetMainWindowTitle, (const char* title), (title))

/// \brief Chooses the window's icon by resource id.
///
/// This host has no resource files: id 101 is a small built-in runner picture,
/// every other id leaves the desktop's default icon.
/// \param resourceId The icon's id; 0 means the system's application icon.
/// \return 0.
/// \when Any time: before LibInit it is kept for the window's creation.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetWindowIconId, (int resourceId), (resourceId))

/// \brief Sizes the window's client area as the screen size times a factor.
///
/// 320 x 240 with 2.0 gives a 640 x 480 window; the picture is scaled with
/// crisp pixels. Only resizes the window: no handle is touched.
/// \param rate The factor; 0 or below means 1.0.
/// \return 0.
/// \log When the window exists and rate is not the factor in force:
///   "ウインドウスタイルをウインドウモード用に変更します... " and "完了" (in full
///   screen "ウインドウスタイルをフルスクリーンモード用に変更します... " and "完了").
/// \when Any time: before LibInit it is kept for the window's creation.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetWindowScale, (double rate), (rate))

/// \brief Reads the library's millisecond clock.
/// \param ignored Not used; pass 0.
/// \return Milliseconds of a monotonic clock as an unsigned 32-bit number that
///   wraps around after about 49 days: use only differences of two readings.
///   In a replay (GAMELIB_REPLAY) the clock advances 1/60 s a frame.
/// \when Any time, any thread, also before LibInit.
/// \since 1.0.0
GAMELIB_LOCKED(unsigned int, GetTickCountMs, (int ignored), (ignored))

/// @}
/// \defgroup log Log
/// @{

/// \brief Switches the log file `AppLog.txt` on or off.
///
/// The log is on by default: LibInit then deletes and re-creates `AppLog.txt`
/// in the working directory and every later log line is appended to it.
/// \param enabled 0 off (nothing is written, the file is not created or
///   truncated), any other value on.
/// \return 0.
/// \when Before LibInit, to keep the file from being created; any time after.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetAppLogEnabled, (int enabled), (enabled))

/// @}
/// \defgroup messages Text encoding, messages and failures
/// @{

/// \brief Chooses the encoding of every string the program passes to the
///   library or gets back: Shift-JIS (the default) or UTF-8.
///
/// With TEXT_ENCODING_UTF8 these are UTF-8: the text drawn (DrawTextWithFont),
/// the window title, file and archive paths and the archive extension, font
/// face names, the log file and the failure texts (GetLastErrorText). Text is
/// then drawn by code point: accented Latin, Greek, Cyrillic, Japanese and
/// symbols such as € and — all draw, a character the font's face lacks comes
/// from an installed face that has it, `\` is a backslash, and an invalid
/// sequence draws U+FFFD. `AppLog.txt` is then UTF-8 with LF line ends.
/// Without the call every string is Shift-JIS and `AppLog.txt` has CR LF line
/// ends, as before.
/// \param encoding TEXT_ENCODING_SHIFT_JIS or TEXT_ENCODING_UTF8.
/// \return 0; -1 for any other value, or while the library runs (from a
///   successful LibInit to LibEnd): the encoding then stays as it was.
/// \when Before LibInit.
/// \since 1.1.0
GAMELIB_LOCKED(int, SetTextEncoding, (int encoding), (encoding))

/// \brief Chooses the language of the library's own lines: Japanese (the
///   default) or English.
///
/// The lines of `AppLog.txt`, its copy on stderr (GAMELIB_LOG_STDERR=1) and the
/// failure texts (GetLastErrorText) are in that language. In English each
/// failure is also said on stderr, in one line after the program's name: a
/// refused load names the file and the reason, a bad handle the operation
/// (`mygame: LoadImageFile: Failed to load image "data/ship.png". Reason:
/// Unable to open the file`). A line said once is not said again until the
/// next LibInit, and the progress lines are not said at all. In Japanese the
/// library says nothing on stderr of its own.
/// \param language MESSAGE_LANGUAGE_JAPANESE or MESSAGE_LANGUAGE_ENGLISH.
/// \return 0; -1 for any other value, or while the library runs (from a
///   successful LibInit to LibEnd): the language then stays as it was.
/// \when Before LibInit.
/// \since 1.1.0
GAMELIB_LOCKED(int, SetMessageLanguage, (int language), (language))

/// \brief The text of the last failure of a call made on this thread, as
///   SDL_GetError gives it.
///
/// A failing call leaves its text: the operation's name, what failed, and the
/// reason where an earlier failure led to it, as in
/// `LoadSound: Failed to load sound "a.wav". Reason: Unable to open the file a.wav`
/// (in Japanese by default: the log's lines). The failures told are those the
/// log reports as such, a refused handle, and the sound operations' refusal
/// without a sound device; a value out of range or a call before LibInit leaves
/// no text. A call that succeeds leaves the text as it was: read it right after
/// a call that returned -1. In the chosen language (SetMessageLanguage) and
/// encoding (SetTextEncoding).
/// \return The library's own NUL-terminated string; "" when no call on this
///   thread has failed. The pointer stays valid as long as the thread lives;
///   the text it points to changes at the thread's next failing call: copy it
///   to keep it.
/// \when Any time, any thread, also before LibInit: takes no lock. Each thread
///   has its own text; another thread's failures never change it.
/// \since 1.1.0
GAMELIB_PURE(const char*, GetLastErrorText, (), ())

/// @}
/// \defgroup files Files and archives
/// @{

/// \brief Chooses whether files are read through GLA archives.
///
/// With archives on, a path such as `data\pic\ship.png` is read from the archive
/// `data.<extension>` (member `pic\ship.png`) when that archive exists in the
/// working directory, else from the plain file. The first folder of the path
/// that has an archive is used; when the archive exists but lacks the member the
/// load fails. Archives are made with the `glapack` tool.
/// \param enabled 1 archives and plain files (the default), 0 plain files only.
/// \return 0.
/// \when Before LibInit: LibInit installs the choice; a later call takes effect at
///   the next LibInit.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetArchiveEnabled, (int enabled), (enabled))

/// \brief Sets the file extension of archives (without the dot).
/// \param extension Text of 1 to 63 bytes, such as "data": Shift-JIS, or UTF-8
///   after SetTextEncoding(TEXT_ENCODING_UTF8); null, empty or longer text
///   restores the default "GLA".
/// \return 0.
/// \when Any time; takes effect at the next file opened.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetArchiveExtension, (const char* extension), (extension))

/// @}
/// \defgroup input Keyboard and gamepads
/// @{

/// \brief Tells whether a key is held, as far as the window events handled by
///   ProcessMessage tell.
/// \param keyCode A key code 0-255, by its name in gamelib.h: KEY_ESCAPE
///   (0x01), KEY_RETURN (0x1C), KEY_SPACE (0x39), KEY_Z (0x2C), KEY_UP (0xC8),
///   KEY_DOWN (0xD0), KEY_LEFT (0xCB), KEY_RIGHT (0xCD), ...
/// \return 1 held, 0 not (also for codes outside 0-255).
/// \when After LibInit, on the thread that ran it. Before LibInit it sets input
///   up and returns that result (0, 1 or -1) instead of a key state.
/// \since 1.0.0
GAMELIB_LOCKED(int, IsKeyPressed, (int keyCode), (keyCode))

/// \brief Reads a gamepad, the keyboard or both as one mask of directions and
///   buttons.
///
/// Bits (ORed over the sources): PadDown, PadLeft, PadRight, PadUp from the
/// stick, the d-pad, the arrow keys or the numeric pad 2, 4, 6, 8; PadButton(0)
/// to PadButton(9) from the pad's buttons 0-9 or the keys Z, X, C, A, S, D, Q,
/// W, Escape, Space; PadButton(10) to PadButton(23) from the pad only.
/// \param inputType A pad number (InputPad1 = 1 for the first pad, 0 none),
///   plus InputKeyboard to add the keyboard.
/// \return The mask; 0 when nothing is held or the pad is not plugged in.
/// \when As IsKeyPressed.
/// \since 1.0.0
GAMELIB_LOCKED(int, GetPadState, (int inputType), (inputType))

/// \brief Tells whether a key went down since the previous frame.
///
/// A frame ends at each ProcessMessage call on the thread that ran LibInit:
/// the call keeps what the keyboard showed, and every read until the next call
/// answers from it, so two reads within one frame agree. Call ProcessMessage
/// once a frame: an edge lasts one frame. The library's own waits inside other
/// operations (ChangeWindowMode, PlaySoundHandle with PlayTypeWait ...) end no
/// frame. A key that went down and came up
/// again within one frame (a tap shorter than a frame) counts as having gone
/// down in that frame and as having gone up in the next. Holding a key gives
/// one press, not the keyboard's repeats.
/// \param keyCode A key code 0-255: KEY_ESCAPE, KEY_Z, KEY_LEFT ... (gamelib.h).
/// \return 1 went down, 0 not; -1 for a code outside 0-255, and before LibInit
///   or after LibEnd.
/// \when After LibInit, on the thread that ran it.
/// \since 1.1.0
GAMELIB_LOCKED(int, WasKeyPressed, (int keyCode), (keyCode))

/// \brief Tells whether a key went up since the previous frame.
///
/// Frames as WasKeyPressed. A key tapped within one frame goes up in the frame
/// after the one its press was told in.
/// \param keyCode A key code 0-255.
/// \return 1 went up, 0 not; -1 for a code outside 0-255, and before LibInit or
///   after LibEnd.
/// \when As WasKeyPressed.
/// \since 1.1.0
GAMELIB_LOCKED(int, WasKeyReleased, (int keyCode), (keyCode))

/// \brief Reads which bits of GetPadState's mask went down since the previous
///   frame.
///
/// Frames as WasKeyPressed; the sources are merged as GetPadState merges them,
/// so a bit that one source already holds does not go down again when another
/// source presses it too. A key tapped within one frame counts as its bit going
/// down. Pads are watched from the first call that names one: in that frame no
/// pad bit has gone down yet.
/// \param inputType As GetPadState: a pad number 0-8 (InputPad1 for the first),
///   plus InputKeyboard to add the keyboard.
/// \return The mask of bits (PAD_DOWN ... PAD_BUTTON_23) that went down; 0 for a
///   pad not plugged in; -1 for another pad number, and before LibInit or after
///   LibEnd.
/// \when As WasKeyPressed.
/// \since 1.1.0
GAMELIB_LOCKED(int, GetPadPressed, (int inputType), (inputType))

/// \brief Reads which bits of GetPadState's mask went up since the previous
///   frame.
///
/// Frames and sources as GetPadPressed: a bit goes up when no source holds it
/// any longer.
/// \param inputType As GetPadPressed.
/// \return The mask of bits that went up; -1 as GetPadPressed.
/// \when As WasKeyPressed.
/// \since 1.1.0
GAMELIB_LOCKED(int, GetPadReleased, (int inputType), (inputType))

/// @}
/// \defgroup mouse Mouse
/// @{

/// \brief Reads where the mouse is, in the picture's own pixels.
///
/// The position is where the pointer was as the frame ended (frames as
/// WasKeyPressed), counted in pixels of the screen picture (SetScreenMode's
/// size), whatever the window scale (SetWindowScale), a window the player
/// resized or full screen: the black bars around the picture and the space
/// outside the window give positions outside 0 .. width - 1 and
/// 0 .. height - 1. Until the pointer has been over the window it is 0, 0.
/// The mouse is watched from the first mouse operation called: in that frame
/// no button has gone down yet.
/// \param x Receives the column; may be null.
/// \param y Receives the row; may be null.
/// \return 0; -1 before LibInit or after LibEnd (x and y are left alone).
/// \when After LibInit, on the thread that ran it.
/// \since 1.1.0
GAMELIB_LOCKED(int, GetMousePosition, (int* x, int* y), (x, y))

/// \brief Reads which mouse buttons were held as the frame ended.
/// \return A mask of MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_MIDDLE,
///   MOUSE_BUTTON_X1 and MOUSE_BUTTON_X2; -1 before LibInit or after LibEnd.
/// \when As GetMousePosition.
/// \since 1.1.0
GAMELIB_LOCKED(int, GetMouseButtons, (), ())

/// \brief Reads which mouse buttons went down since the previous frame.
///
/// Frames as WasKeyPressed: a click within one frame counts as going down in
/// that frame and as going up in the next.
/// \return A mask as GetMouseButtons; -1 before LibInit or after LibEnd.
/// \when As GetMousePosition.
/// \since 1.1.0
GAMELIB_LOCKED(int, GetMousePressed, (), ())

/// \brief Reads which mouse buttons went up since the previous frame.
/// \return A mask as GetMouseButtons; -1 before LibInit or after LibEnd.
/// \when As GetMousePosition.
/// \since 1.1.0
GAMELIB_LOCKED(int, GetMouseReleased, (), ())

/// \brief Reads how far the mouse wheel turned since the previous frame.
/// \param steps Receives the steps, positive away from the player (scrolling
///   up), negative toward; may not be null.
/// \return 0; -1 for a null steps, and before LibInit or after LibEnd.
/// \when As GetMousePosition.
/// \since 1.1.0
GAMELIB_LOCKED(int, GetMouseWheel, (int* steps), (steps))

/// \brief Shows or hides the mouse pointer over the window.
///
/// Without this call the pointer shows over a window and hides in full screen;
/// after it, the choice holds in both modes and across ChangeWindowMode.
/// \param visible 1 show, 0 hide.
/// \return 0; -1 for another value.
/// \when Any time: before LibInit it is kept for the window's creation.
/// \since 1.1.0
GAMELIB_LOCKED(int, SetMouseCursorVisible, (int visible), (visible))

/// @}
/// \defgroup display Display
/// @{

/// \brief Chooses whether PresentScreen waits for the next frame of the
///   screen's refresh rate.
/// \param flag 1 wait (LibInit sets 1), 0 present at once.
/// \return 0.
/// \when Any time, but LibInit overwrites a value set before it with 1.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetVSyncWait, (int flag), (flag))

/// \brief Reads the screen size (the size of the picture the game draws, not
///   of the window).
/// \param width Receives the width in pixels, 640 when none was set; may be null.
/// \param height Receives the height, 480 when none was set; may be null.
/// \return 0.
/// \when Any time, also before LibInit (the recorded mode).
/// \since 1.0.0
GAMELIB_LOCKED(int, GetScreenSize, (int* width, int* height), (width, height))

/// \brief The display mode's pixel format as a DirectDraw-style record.
/// \return A pointer to the library's own record (bit count and masks; all zero
///   before LibInit). It stays valid and is updated by screen changes.
/// \when Any time.
/// \since 1.0.0
GAMELIB_LOCKED(const PixelFormatRecord*, GetScreenPixelFormat, (), ())

/// \brief Shows the back buffer on the screen (window or full screen).
///
/// With the vertical-sync wait on, returns at the next frame of the screen's
/// refresh rate (60 Hz when the mode asks for 0), so that a loop that presents
/// once a frame runs at that rate. The back buffer keeps its pixels.
/// \return 0; -1 before LibInit (no display).
/// \when After LibInit, on the thread that ran it.
/// \since 1.0.0
GAMELIB_LOCKED(int, PresentScreen, (), ())

/// \brief Sets the screen size, colour depth and refresh rate.
///
/// The window is the screen size times SetWindowScale; full screen scales it to
/// the desktop and accepts sizes up to the desktop's. In a window the colour
/// depth is always the desktop's. After LibInit every call first deletes every
/// graph, even a call that is refused or asks for the mode in force; a call that
/// changes the mode also deletes every font and resets the draw state, as
/// ChangeWindowMode does.
/// \param width Pixels, 1 or more; -1 keeps the current value.
/// \param height Pixels, 1 or more; -1 keeps the current value.
/// \param colorBits 16 or 32 (8 for a palette screen); -1 keeps.
/// \param refreshRate Frames a second that PresentScreen keeps to; 0 the default
///   (60); -1 keeps.
/// \return 0 when the mode asked for is in force (also when it already was);
///   -1 for a size below 1 or a depth other than 8, 16 or 32, when the old mode
///   stayed, or when the mode set differs from the one asked for: in a window a
///   depth other than the desktop's gives -1 although the new size and rate are
///   in force; -2 after falling back to 640 x 480 x 16. Before LibInit the
///   values are only recorded: 0, or -1 for a size below 1 or a depth other than
///   8, 16, 24 or 32 (24 bits is recorded, and then makes LibInit fail).
/// \log After LibInit: "画面モード変更処理を開始します", the rebuild's lines,
///   "画面モード変更処理は正常に終了しました". A mode that cannot be set even at
///   640 x 480 logs "予期せぬ画面モード変更不能現象が起きました" and ends the
///   process with exit code -1.
/// \ends After LibInit: every graph; when the mode changes also every font
///   handle and the draw state.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetScreenMode, (int width, int height, int colorBits, int refreshRate),
               (width, height, colorBits, refreshRate))

/// @}
/// \defgroup colours Colours and rectangles
/// @{

/// \brief Makes the colour value of the current screen's pixel format.
///
/// Each channel keeps its top bits (on a 16-bit 5:6:5 screen 255, 128, 0 is
/// 0xF800 | 0x0400); the bits of no channel are set (on a 32-bit screen the top
/// byte: 255, 0, 0 is 0xFFFF0000). Colour values are for drawing operations and
/// become invalid when the screen's depth changes.
/// \param r, g, b Red, green, blue 0-255; only the low byte counts.
/// \return The colour value (a palette index on an 8-bit screen).
/// \when After LibInit. Before it the value is that of a 16-bit 5:6:5 screen
///   (255, 0, 0 gives 0xF800), whatever mode was asked for.
/// \since 1.0.0
GAMELIB_LOCKED(unsigned int, MakeColor, (int r, int g, int b), (r, g, b))

/// \brief Fills a ColorFormat from a bit depth and four channel masks.
///
/// Each channel's shift is its mask's lowest set bit and its width the run of
/// set bits from there; SpareMask gets the bits of no channel.
/// \param out The record to fill (its palette is left as it is).
/// \param bits The bit depth: 8, 16, 24 or 32.
/// \param redMask, greenMask, blueMask, alphaMask The masks; 0 for a channel
///   that does not exist.
/// \return 0.
/// \when Any time, any thread, also before LibInit: takes no lock.
/// \since 1.0.0
GAMELIB_PURE(int, MakeColorFormat,
             (ColorFormat* out, int bits, unsigned int redMask, unsigned int greenMask,
              unsigned int blueMask, unsigned int alphaMask),
             (out, bits, redMask, greenMask, blueMask, alphaMask))

/// \brief Fills a DirectDraw-style pixel-format record: zeroes it, then sets
///   Size 32, Flags 0x40 (RGB), RGBBitCount and the four masks.
/// \return 0.
/// \when Any time, any thread, also before LibInit: takes no lock.
/// \since 1.0.0
GAMELIB_PURE(int, MakePixelFormatRecord,
             (PixelFormatRecord* out, int bits, unsigned int redMask, unsigned int greenMask,
              unsigned int blueMask, unsigned int alphaMask),
             (out, bits, redMask, greenMask, blueMask, alphaMask))

/// \brief Clips a rectangle to bounds (right and bottom exclusive).
///
/// First a right edge left of the left edge is raised to it, and a bottom above
/// the top likewise; then top and bottom are clamped into the bounds' top to
/// bottom, left and right into its left to right. An empty result has
/// left == right or top == bottom.
/// \param r The rectangle, changed in place.
/// \param bounds The bounds.
/// \return 0.
/// \when Any time, any thread, also before LibInit: takes no lock.
/// \since 1.0.0
GAMELIB_PURE(int, ClipRect, (LibRect* r, const LibRect* bounds), (r, bounds))

/// @}
/// \defgroup images Images and drawing
///
/// Drawing goes to the draw target (SetDrawTarget) inside its whole area, with
/// the blend mode (SetBlendMode) and the brightness (SetBrightness) in force.
/// Coordinates are pixels, x to the right and y downward from the target's
/// top-left corner; anything outside the target is clipped.
/// @{

/// \brief Loads an image file into a new graph.
///
/// Formats: PNG (with alpha), JPEG, BMP, TGA and DDS. A companion file with
/// "_a" before the extension (`ship_a.png` beside `ship.png`), when it exists,
/// gives the alpha channel from its red channel. Pixels equal to the
/// SetTransparentColor colour become the graph's colour key. At most 32768
/// graphs exist (DeriveImage's and each font's among them): one more ends the
/// process with exit code -1 after the log line
/// "グラフィックの数が許容量を越えました終了します".
/// \param path Shift-JIS path, through the archives when they are on. After
///   SetTextEncoding(TEXT_ENCODING_UTF8) a UTF-8 path; an archive keeps its
///   members' names in Shift-JIS, so a member is looked up by the Shift-JIS form
///   of its name, and a name Shift-JIS cannot hold (such as "é") is in no
///   archive: keep such names in plain folders.
/// \return A GraphHandle, or -1.
/// \log "グラフィックファイル %s がありません" when the file cannot be opened;
///   "右記のグラフィックファイルのロードに失敗しました：%s " when no decoder takes it
///   (not a picture, a damaged one, or one whose pixels take more than 256 MiB).
/// \when After LibInit (before it -1).
/// \ends The graph lives until SetScreenMode, ChangeWindowMode (after LibInit)
///   or LibEnd deletes every graph; there is no operation to delete one graph.
/// \since 1.0.0
GAMELIB_LOCKED(GraphHandle, LoadImageFile, (const char* path), (path))

/// \brief Fills the whole draw target with black (colour value 0), ignoring the
///   blend mode and the brightness.
/// \return 0 (also before LibInit, when there is nothing to clear).
/// \since 1.0.0
GAMELIB_LOCKED(int, ClearDrawTarget, (), ())

/// \brief Draws a whole graph with its top-left corner at x, y.
/// \param x, y The corner on the draw target, pixels.
/// \param graph The graph.
/// \param transparent 1 leaves the colour-key pixels out, 0 draws them; an alpha
///   channel applies in both cases.
/// \return 0; -1 for an invalid graph.
/// \since 1.0.0
GAMELIB_LOCKED(int, DrawImage, (int x, int y, GraphHandle graph, int transparent),
               (x, y, graph, transparent))

/// \brief Draws a graph scaled and rotated so that the graph's point
///   (centerX, centerY) lands on (x, y).
/// \param x, y Where the centre lands on the draw target.
/// \param centerX, centerY The centre in graph pixels (width / 2, height / 2 for
///   the middle).
/// \param scale Size factor, 1.0 unchanged.
/// \param angle Radians, clockwise on screen.
/// \param graph The graph.
/// \param transparent As DrawImage.
/// \param turn 1 mirrors the graph left to right first.
/// \return 0; -1 for an invalid graph or a scale or angle that is not a finite
///   number. At angle 0, when the scale is not 1 or turn is 1, the draw is a
///   stretched one (as DrawImageRectScaled): also -1 when it has no size (scale
///   0), lies wholly outside the target or is more than 32767 pixels wide or
///   high. At any other angle also -1 when a corner lies 8191 pixels or more
///   from the target's origin.
/// \since 1.0.0
GAMELIB_LOCKED(int, DrawImageRotated,
               (int x, int y, int centerX, int centerY, double scale, double angle,
                GraphHandle graph, int transparent, int turn),
               (x, y, centerX, centerY, scale, angle, graph, transparent, turn))

/// \brief Draws a rectangle of a graph at x, y.
/// \param x, y The top-left corner on the draw target.
/// \param srcX, srcY, width, height The rectangle in the graph.
/// \param graph The graph.
/// \param transparent As DrawImage.
/// \param turn 1 mirrors the rectangle left to right.
/// \return 0; -1 for an invalid graph, and with turn 1 for a rectangle that
///   lies outside the graph.
/// \since 1.0.0
GAMELIB_LOCKED(int, DrawImageRect,
               (int x, int y, int srcX, int srcY, int width, int height, GraphHandle graph,
                int transparent, int turn),
               (x, y, srcX, srcY, width, height, graph, transparent, turn))

/// \brief Draws a rectangle of a graph stretched onto x1, y1 - x2, y2 (right and
///   bottom exclusive), with nearest-pixel sampling.
/// \param x1, y1, x2, y2 The destination; x2 < x1 mirrors left to right, y2 < y1
///   upside down.
/// \param srcX, srcY, width, height The rectangle in the graph.
/// \param graph The graph.
/// \param transparent As DrawImage.
/// \return 0 (also for an empty source rectangle, which draws nothing); -1 for an
///   invalid graph, a source rectangle that lies outside the graph, or a
///   destination more than 32767 pixels wide or high.
/// \since 1.0.0
GAMELIB_LOCKED(int, DrawImageRectScaled,
               (int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height,
                GraphHandle graph, int transparent),
               (x1, y1, x2, y2, srcX, srcY, width, height, graph, transparent))

/// \brief Draws a filled or outlined box from x1, y1 to x2, y2 (right and bottom
///   exclusive), with the blend mode and the brightness.
/// \param x1, y1, x2, y2 Two opposite corners, pixels.
/// \param color A colour value from MakeColor.
/// \param fill 1 filled, any other value a one-pixel outline.
/// \return 0; -1 before LibInit.
/// \since 1.0.0
GAMELIB_LOCKED(int, DrawRectangle,
               (int x1, int y1, int x2, int y2, unsigned int color, int fill),
               (x1, y1, x2, y2, color, fill))

/// \brief Sets how following draws mix with the target.
/// \param mode BlendNone, BlendAlpha, BlendAdd, BlendSubtract or BlendMultiply
///   (the formulas are beside the constants).
/// \param parameter 0-255, clamped; the strength.
/// \return 0.
/// \ends Reset to BlendNone, 0 by LibInit and by screen changes.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetBlendMode, (int mode, int parameter), (mode, parameter))

/// \brief Scales the colour channels of following draws and rectangles
///   (channel x value / 256; 255 unchanged, 0 black).
/// \param r, g, b 0-255 each, clamped.
/// \return 0.
/// \ends Reset to 255, 255, 255 by LibInit and by screen changes.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetBrightness, (int r, int g, int b), (r, g, b))

/// \brief Chooses where following draws go.
/// \param target DRAW_TARGET_BACK (the back buffer, shown by PresentScreen),
///   DRAW_TARGET_FRONT (the screen itself) or a GraphHandle.
/// \return 0; -1 before LibInit or for a graph that does not exist (the previous
///   target stays).
/// \ends Reset to DRAW_TARGET_FRONT by LibInit and by screen changes.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetDrawTarget, (int target), (target))

/// \brief Sets the colour key of graphs loaded or derived afterwards.
/// \param r, g, b 0-255 each (the low byte counts); black until set. Has no
///   effect on an 8-bit screen.
/// \return 0.
/// \when Any time; screen changes keep it.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetTransparentColor, (int r, int g, int b), (r, g, b))

/// \brief Makes a graph that shows a rectangle of another graph (sharing its
///   pixels, nothing is copied).
/// \param srcX, srcY The rectangle's top-left corner in the source.
/// \param width, height Its size; cut at the source's right and bottom edges.
/// \param source The source graph.
/// \return A new GraphHandle; -1 for an invalid source, for a rectangle that does
///   not start inside the source (srcX or srcY negative, srcX at or beyond the
///   source's width, srcY at or beyond its height), or for a width or height
///   below 1.
/// \log "グラフィックの派生に失敗しました終了します" when the graph cannot be made.
/// \ends As LoadImageFile.
/// \since 1.0.0
GAMELIB_LOCKED(GraphHandle, DeriveImage,
               (int srcX, int srcY, int width, int height, GraphHandle source),
               (srcX, srcY, width, height, source))

/// @}
/// \defgroup text Text
/// @{

/// \brief Creates a font.
///
/// The face is found with fontconfig; the Windows names "ＭＳゴシック",
/// "ＭＳ明朝", "MS Gothic" and their P forms map to the installed IPA faces, and
/// small sizes of those use hand-drawn bitmap faces. A name that no installed
/// face has is not refused: fontconfig's nearest installed face stands in (one
/// with Japanese characters, as for no name), without a log line. At most 40
/// fonts exist, the library's own default font among them: a program can make
/// 39.
/// \param faceName Shift-JIS face name (UTF-8 after
///   SetTextEncoding(TEXT_ENCODING_UTF8)), or null (or "") for the default face.
/// \param size Cell height in pixels; -1 means 16.
/// \param thickness Weight 0-9: 0-3 light, 4 regular, 5 medium, 6 semi-bold,
///   7-9 bold; -1 means 6.
/// \param fontType 0 plain, 1 outlined (edge), 2 smoothed, 3 smoothed and
///   outlined; -1 means 0.
/// \param charSet 0 system, 1 Shift-JIS, 2 Hangul; -1 means 1. Ignored with
///   UTF-8 text, where code points choose the glyphs.
/// \param edgeSize Outline width in pixels; above 0 also turns the outline on;
///   -1 means 1.
/// \param italic 1 italic, 0 upright.
/// \param slot -1 (the lowest free slot); a slot 0-39 that is in use, or any
///   other value, gives -1 without a log line.
/// \param checkNumber -1.
/// \return A FontHandle; -1.
/// \log "作成できるフォントハンドル数 40 の限界を超えました" when 40 exist. When no
///   face can be made at all (as at a size of 0 or below other than -1):
///   "指定のフォントの作成に失敗しました" for a named face,
///   "フォントの作成に失敗しました" without a name. When the size or the edge
///   makes a glyph cell of more than 1024 pixels a side:
///   "フォントのキャッシュ用メモリの確保に失敗しました in CreateFontToHandle".
/// \when After LibInit (before it -1, no log line).
/// \ends The font lives until DeleteFontToHandle, LibEnd, or a ChangeWindowMode
///   or SetScreenMode that changes the mode.
/// \since 1.0.0
GAMELIB_LOCKED(FontHandle, CreateFontToHandle,
               (const char* faceName, int size, int thickness, int fontType, int charSet,
                int edgeSize, int italic, int slot, int checkNumber),
               (faceName, size, thickness, fontType, charSet, edgeSize, italic, slot, checkNumber))

/// \brief Draws a string with a font; the blend mode and brightness apply.
///
/// One line: control characters such as "\n" are drawn as glyphs, not as line
/// breaks.
///
/// After SetTextEncoding(TEXT_ENCODING_UTF8) the text is UTF-8 and each code
/// point chooses its glyph: a character the font's face lacks is drawn from an
/// installed face that has it (DejaVu Sans first, then IPA Gothic), `\` is a
/// backslash (in Shift-JIS the Japanese faces draw it as a yen sign), the
/// full-width space is U+3000, and each invalid sequence (a character cut off
/// at the end, an overlong form, a surrogate, a value past U+10FFFF) draws as
/// U+FFFD. Nothing is read past the terminating NUL. The advance, the outline
/// and vertical text follow the same rules as in Shift-JIS.
/// \param x, y The top-left corner of the text on the draw target.
/// \param text Shift-JIS string, or UTF-8 (above).
/// \param color Colour value (MakeColor) of the letters.
/// \param font The font.
/// \param edgeColor Colour value of the outline of fonts with an edge.
/// \param vertical 1 runs the text downward, 0 to the right.
/// \return 0; -1 for an invalid font or a failed draw. A null or empty text gives
///   0 without a look at the font, and so does every call before LibInit.
/// \log "フォントハンドル値が異常です" for an invalid font.
/// \since 1.0.0
GAMELIB_LOCKED(int, DrawTextWithFont,
               (int x, int y, const char* text, unsigned int color, FontHandle font,
                unsigned int edgeColor, int vertical),
               (x, y, text, color, font, edgeColor, vertical))

/// \brief Measures how wide a string draws with a font, in pixels.
///
/// The width is where DrawTextWithFont's pen ends for the same string, by the
/// same walk: each character's advance, plus twice the edge size for fonts
/// with an edge, two-byte Shift-JIS characters (or UTF-8 code points after
/// SetTextEncoding(TEXT_ENCODING_UTF8), each invalid sequence as U+FFFD) one
/// character each. Horizontal text: the string drawn at x covers x to
/// x + width (a glyph may reach a pixel or two past it). To centre a text on
/// a screen W wide, draw it at (W - width) / 2.
/// \param text The string, as DrawTextWithFont takes it.
/// \param font The font.
/// \return The width, 0 for a null or empty string; -1 for an invalid font, or
///   when a glyph cannot be rendered.
/// \log "フォントハンドル値が異常です" for an invalid font.
/// \when After LibInit (before it -1, no log line).
/// \since 1.1.0
GAMELIB_LOCKED(int, GetTextWidthWithFont, (const char* text, FontHandle font), (text, font))

/// \brief The height of a line of text drawn with a font, in pixels: the
///   height of the box DrawTextWithFont draws a horizontal string in.
///
/// The size the font was made with (made even), plus twice the edge size
/// for fonts with an edge. Lines spaced that far apart do not overlap.
/// \param font The font.
/// \return The height; -1 for an invalid font.
/// \log "フォントハンドル値が異常です" for an invalid font.
/// \when After LibInit (before it -1, no log line).
/// \since 1.1.0
GAMELIB_LOCKED(int, GetFontLineHeight, (FontHandle font), (font))

/// \brief Deletes a font, freeing its slot for the next CreateFontToHandle.
///
/// The handle, and any copy of it, is invalid from then on: a font made later
/// in the same slot has a new handle, and the old one is still refused.
/// \param font The font.
/// \return 0; -1 for an invalid font (already deleted, or made before a screen
///   change).
/// \log "フォントハンドル値が異常です" for an invalid font.
/// \when After LibInit (before it -1, no log line).
/// \since 1.1.0
GAMELIB_LOCKED(int, DeleteFontToHandle, (FontHandle font), (font))

/// @}
/// \defgroup sound Sound
///
/// Sounds are decoded whole into memory at load and mixed at 44100 Hz stereo.
/// With no sound device (LibInit went on without one) every operation here
/// returns -1 without a log line.
/// @{

/// \brief Loads a sound file into a new sound handle.
///
/// Formats: WAVE of PCM (8, 16, 24 or 32 bits) or floating point (32 or 64
/// bits) samples, in the plain or the extensible (WAVE_FORMAT_EXTENSIBLE)
/// format record; WAVE of IMA or MS ADPCM, A-law, mu-law or MP3 data; MP3;
/// Ogg Vorbis. Mono or stereo. Samples wider than 16 bits become 16-bit ones
/// at load, rounded to the nearest; floating point beyond +-1.0 clips and NaN
/// is silence. A sound decodes to at most 256 MiB of PCM, counted at 16 bits.
/// At most 4096 sounds.
/// \param path Shift-JIS path, through the archives when they are on; UTF-8
///   after SetTextEncoding(TEXT_ENCODING_UTF8), as LoadImageFile's.
/// \param bufferCount How many copies of the sound can play at once, 1-10 (less
///   is taken as 1, more as 10).
/// \return A SoundHandle; -1.
/// \log "右記のファイルのオープンに失敗しました：%s" and
///   "右記の音声ファイルのロードに失敗しました_1：%s" when the file cannot be read; "音声ファイルのＰＣＭへの変換に失敗しました" and
///   "右記の音声ファイルのロードに失敗しました_2：%s" when it cannot be decoded. Before those, a WAVE file
///   of samples wider than 16 bits, of floating point or in the extensible record logs why it cannot be
///   played: "%d チャンネルの WAVE ファイルには対応していません（再生できるのはモノラルとステレオです）" for more
///   than two channels, "この WAVE ファイルのサンプル形式には対応していません（形式 0x%04X、%d ビット）" with the
///   format tag (the extensible record's subformat) and the bits per sample for any other layout.
/// \when After LibInit (before it -1, without a log line).
/// \ends The sound lives until DeleteSound or LibEnd; screen changes keep it.
/// \since 1.0.0
GAMELIB_LOCKED(SoundHandle, LoadSound, (const char* path, int bufferCount), (path, bufferCount))

/// \brief Plays a sound on its next buffer.
/// \param sound The sound.
/// \param playType PlayTypeBackground (once, returns at once), PlayTypeLoop
///   (over and over until StopSoundHandle) or PlayTypeWait (once, returns when it
///   has ended, handling window events meanwhile, or at once when the window
///   is closed). Under a replay that mixes the sound into a file
///   (GAMELIB_REPLAY with GAMELIB_AUDIO_OUT), PlayTypeWait returns at the
///   sound's end too: the file holds the sound whole, and the frame that
///   waited lasts in the file to the end of the 1/60 s in which the sound
///   ended, as a frame lasts live to the vertical blank after its wait. The
///   frames are counted as live, and the file's bytes are the same on every
///   run. Any other value plays once and returns at once.
/// \param fromTop 1 starts at the beginning (restarting that buffer if it plays);
///   0 leaves a playing buffer alone; any other value stops a playing buffer.
///   A buffer started with a value other than 1 starts where the buffer of the
///   sound's previous play stands: with one buffer, a stopped sound resumes
///   where it stopped.
/// \return 0; -1 for an invalid sound or no sound device.
/// \since 1.0.0
GAMELIB_LOCKED(int, PlaySoundHandle, (SoundHandle sound, int playType, int fromTop),
               (sound, playType, fromTop))

/// \brief Stops every buffer of a sound (each keeps its position).
/// \return 0; -1 for an invalid sound or no sound device.
/// \since 1.0.0
GAMELIB_LOCKED(int, StopSoundHandle, (SoundHandle sound), (sound))

/// \brief Tells whether any buffer of a sound is playing.
/// \return 1 playing, 0 not; -1 for an invalid sound or no sound device.
/// \since 1.0.0
GAMELIB_LOCKED(int, IsSoundPlaying, (SoundHandle sound), (sound))

/// \brief Sets a sound's volume for this and all later plays.
/// \param volume 0 (silent) to 255 (as recorded), clamped; the scale is in
///   decibels: 128 is about -3 dB, 64 -6 dB, 1 -24 dB.
/// \param sound The sound.
/// \return 0; -1 for an invalid sound or no sound device.
/// \since 1.0.0
GAMELIB_LOCKED(int, SetSoundVolume, (int volume, SoundHandle sound), (volume, sound))

/// \brief Deletes a sound: its buffers stop and its memory is freed.
///
/// A play in progress ends at once, whatever its play type. The handle, and
/// any copy of it, is invalid from then on: every operation refuses it with
/// -1, also once a sound loaded later has taken its slot (the new handle
/// differs in its check number).
/// \param sound The sound.
/// \return 0; -1 for an invalid sound (one already deleted too) or no sound
///   device.
/// \when After LibInit (before it -1, without a log line).
/// \ends The sound handle.
/// \since 1.1.0
GAMELIB_LOCKED(int, DeleteSound, (SoundHandle sound), (sound))

/// \brief Places a sound between the left and the right speaker, for this and
///   all later plays.
///
/// Takes effect at once on every buffer of the sound, playing or not. The pan
/// lowers the far channel only, as SetSoundVolume(255 - |pan|) would lower
/// it: at 128 it is heard at about half power (-3 dB), at 255 not at all. The
/// near channel stays as SetSoundVolume set it; the volume lowers both
/// channels alike, and the two add up in decibels. A stereo sound keeps its
/// two channels apart: the pan lowers its left or its right one.
/// \param pan -255 (left only) to 255 (right only), clamped; 0, the default,
///   plays both channels at the sound's volume.
/// \param sound The sound.
/// \return 0; -1 for an invalid sound or no sound device.
/// \when After LibInit (before it -1, without a log line).
/// \since 1.1.0
GAMELIB_LOCKED(int, SetSoundPan, (int pan, SoundHandle sound), (pan, sound))

/// \brief Sets the speed a sound plays at, and with it its pitch, for this and
///   all later plays.
///
/// 2.0 plays the sound an octave higher in half the time, 0.5 an octave lower
/// in twice the time. Takes effect at once on every buffer of the sound: a
/// playing one goes on from the same place in the sound at the new speed, and
/// a PlayTypeWait play ends when the sound does at its speed. The sound is
/// converted to the new speed when it is set, in time that grows with its
/// length (a few milliseconds a second of sound); going back to 1.0, or
/// setting the speed the sound has, costs nothing.
/// \param rate 1.0, the default, plays the sound as recorded; 0.25 to 4.0 (two
///   octaves either way), clamped. The sound then plays at its own sample
///   rate times the rate, rounded to a whole number of samples a second and
///   kept within 100 to 200000.
/// \param sound The sound.
/// \return 0; -1 for an invalid sound, no sound device, a rate that is not a
///   number above 0, or no memory for the sound at that speed (the speed then
///   stays as it was).
/// \log "この再生速度の音声を格納するメモリ領域がありません" when there is no
///   memory for it.
/// \when After LibInit (before it -1, without a log line).
/// \since 1.1.0
GAMELIB_LOCKED(int, SetSoundRate, (double rate, SoundHandle sound), (rate, sound))

/// @}
/// \defgroup pictures Pictures to draw into
///
/// A picture made here is a graph like a loaded one: DrawImage and its
/// rotated, scaled and rectangle forms draw it, DeriveImage shows a part of it,
/// SetDrawTarget selects it. GetImageSize and DeleteImage take loaded and
/// derived graphs too.
/// @{

/// \brief Makes an empty picture to draw into: select it with SetDrawTarget,
///   draw into it, then draw it like a loaded picture.
///
/// Without an alpha channel the picture has the screen's pixel format and
/// starts filled with the transparent colour in force when it was made
/// (SetTransparentColor, black by default): drawn with transparent 1 it shows
/// only what was drawn into it in other colours. ClearDrawTarget fills it with
/// that colour again. With an alpha channel it starts transparent (black, alpha 0), and every
/// draw into it covers the pixels it reaches: a draw of coverage c (255 for a
/// shape, a rectangle or an opaque pixel of a picture; the alpha of a
/// picture's translucent pixel; 0 for a pixel left out as transparent; times
/// p / 256 under BlendAlpha with parameter p) turns a pixel's alpha a into
/// c + a x (255 - c) / 255, and its colour into the mix of the colour the draw
/// makes there (the blend mode and the brightness applied to the old colour,
/// as on any target) and the old colour, by those two weights. Where the
/// picture is opaque a draw gives exactly the colours it gives on a picture
/// without an alpha channel. ClearDrawTarget makes it transparent black again.
/// \param width, height The size in pixels: 1 to 32767 each, and at most
///   29826161 pixels in all (the memory one loaded image may take).
/// \param alpha 1 with an alpha channel, 0 without.
/// \return A GraphHandle; -1 before LibInit or for a size out of range.
/// \log "指定のサイズのグラフィックは作成できません：%d x %d" (width, height)
///   for a size out of range.
/// \when After LibInit, from any thread (under the call lock as every operation).
/// \ends The picture lives until DeleteImage, SetScreenMode, ChangeWindowMode
///   (after LibInit) or LibEnd deletes it, as every graph. When the display is
///   lost and rebuilt (full screen left for another program), loaded pictures
///   are read again from their files and a made picture keeps its pixels.
/// \since 1.1.0
GAMELIB_LOCKED(GraphHandle, MakeImage, (int width, int height, int alpha), (width, height, alpha))

/// \brief Reads the size of a picture: loaded, derived or made.
/// \param graph The picture (for the screen's size, GetScreenSize).
/// \param width Receives the width in pixels; may be null.
/// \param height Receives the height in pixels; may be null.
/// \return 0; -1 for an invalid graph (nothing is written), also before LibInit.
/// \when Any time, from any thread.
/// \since 1.1.0
GAMELIB_LOCKED(int, GetImageSize, (GraphHandle graph, int* width, int* height), (graph, width, height))

/// \brief Deletes a picture: loaded, derived or made.
///
/// Its pixels are freed with the last picture that shows them: a picture made
/// from it by DeriveImage keeps them alive and stays drawable until it is
/// deleted too, and deleting a derived picture leaves its source as it was.
/// The handle becomes invalid: every operation refuses it with -1, also once a
/// new picture has taken its slot (the new handle differs in its check
/// number). When the picture is the draw target, the back buffer
/// (DRAW_TARGET_BACK) becomes the draw target, with its whole area.
/// \param graph The picture.
/// \return 0; -1 for an invalid or already deleted handle, for a work picture
///   of the library's own (a font's), and before LibInit.
/// \when After LibInit, from any thread.
/// \ends The handle, and the pixels with their last picture.
/// \since 1.1.0
GAMELIB_LOCKED(int, DeleteImage, (GraphHandle graph), (graph))

/// @}
/// \defgroup shapes Shapes
///
/// Shapes draw into the draw target as DrawRectangle does: inside the draw
/// area (whatever lies outside it, past any edge, is clipped), with the blend
/// mode and the brightness in force, at 16 and 32 bits, each pixel once, so
/// that a blended shape has no pixel blended twice. Coordinates and radii are
/// pixels, x to the right and y downward; the pixel (x, y) is the square from
/// (x, y) to (x + 1, y + 1). Each returns 0, or -1 before LibInit, and logs
/// nothing. After LibInit, from the thread that ran it.
/// @{

/// \brief Draws a one-pixel line from x1, y1 towards x2, y2: the start pixel
///   is drawn and the end pixel is not, as on the sides of an outlined
///   DrawRectangle.
///
/// The line has max(|x2 - x1|, |y2 - y1|) pixels: each step moves one pixel
/// along the longer axis, and along the shorter one too whenever an error term
/// (0 at the start, growing by the shorter distance each step) reaches the
/// longer distance, which it then loses. Equal ends draw nothing. An end
/// outside the draw area is first moved along the line onto the area's edge
/// (the coordinate computed there truncated toward zero).
/// \param x1, y1 The start, drawn.
/// \param x2, y2 The end, not drawn.
/// \param color A colour value from MakeColor.
/// \since 1.1.0
GAMELIB_LOCKED(int, DrawLine, (int x1, int y1, int x2, int y2, unsigned int color), (x1, y1, x2, y2, color))

/// \brief Draws one pixel.
/// \param x, y The pixel; outside the draw area nothing is drawn (and 0 is
///   returned).
/// \param color A colour value from MakeColor.
/// \since 1.1.0
GAMELIB_LOCKED(int, DrawPixel, (int x, int y, unsigned int color), (x, y, color))

/// \brief Draws a circle around the pixel x, y: DrawEllipse with both radii
///   equal to radius.
///
/// Filled, it covers the pixels whose distance from the centre pixel is at
/// most radius: 2 x radius + 1 pixels across the middle row and column.
/// \param x, y The centre pixel.
/// \param radius 0 or more (0 draws the centre pixel alone).
/// \param color A colour value from MakeColor.
/// \param fill 1 filled, any other value the one-pixel outline.
/// \return 0; -1 for a negative radius, and before LibInit.
/// \since 1.1.0
GAMELIB_LOCKED(int, DrawCircle, (int x, int y, int radius, unsigned int color, int fill),
               (x, y, radius, color, fill))

/// \brief Draws an ellipse around the pixel x, y with its axes along x and y.
///
/// Filled, it covers exactly the pixels (px, py) with
/// (px - x)^2 x radiusY^2 + (py - y)^2 x radiusX^2 <= radiusX^2 x radiusY^2,
/// found with exact integer arithmetic: 2 x radiusX + 1 pixels across the
/// middle row, 2 x radiusY + 1 down the middle column. A radius of 0 makes a
/// line one pixel wide (both 0: the centre pixel). The outline is the pixels of
/// the filled ellipse that have a neighbour to the left, right, top or bottom
/// outside it: a closed curve one pixel wide that lies inside the filled
/// ellipse, each pixel drawn once.
/// \param x, y The centre pixel.
/// \param radiusX, radiusY Half the width and height, 0 or more.
/// \param color A colour value from MakeColor.
/// \param fill 1 filled, any other value the one-pixel outline.
/// \return 0; -1 for a negative radius, and before LibInit.
/// \since 1.1.0
GAMELIB_LOCKED(int, DrawEllipse, (int x, int y, int radiusX, int radiusY, unsigned int color, int fill),
               (x, y, radiusX, radiusY, color, fill))

/// \brief Draws a filled triangle.
///
/// The corners are points on the pixel grid (the corner x, y is the top-left
/// corner of pixel x, y); the triangle covers the pixels whose centres
/// (px + 0.5, py + 0.5) lie inside it. A centre exactly on an edge belongs to
/// the triangle only when that edge is a top edge (level, with the triangle
/// below it) or a left edge: two triangles that share an edge cover each of its
/// pixels exactly once, and two that split a rectangle along a diagonal cover
/// the pixels DrawRectangle fills, each once. The corners may come in either
/// order; three corners on one line draw nothing.
/// \param x1, y1, x2, y2, x3, y3 The corners.
/// \param color A colour value from MakeColor.
/// \since 1.1.0
GAMELIB_LOCKED(int, DrawTriangle, (int x1, int y1, int x2, int y2, int x3, int y3, unsigned int color),
               (x1, y1, x2, y2, x3, y3, color))

/// @}

/// \defgroup music Music
///
/// One piece of music at a time, streamed from its file while it plays, beside
/// the sounds and mixed with them. With no sound device every operation here
/// returns -1 without a log line.
/// @{

/// \brief Plays a music file, streamed: read and decoded a little ahead of
///   what is heard while it plays, so that a long piece costs little memory.
///
/// One music plays at a time, beside the sounds: PlayMusic while a music
/// plays stops that one (its file is closed) and starts the new one from its
/// beginning. Formats: as LoadSound (WAVE of PCM or floating-point samples,
/// Ogg Vorbis, MP3, compressed WAVE), mono or stereo. WAVE and Ogg Vorbis are
/// read from the file as they play (a five-minute Ogg Vorbis piece costs well
/// under 2 MB); the coded bytes of an MP3 or compressed WAVE file are held
/// in memory while it plays (about 1 MB a minute at 128 kbit/s). The file is
/// read through the archives when they are on, and stays open until the music
/// ends. The decoding runs on a thread of the library's own, about 0.3 s
/// ahead of the output; in a replay (GAMELIB_REPLAY) it runs as the frames
/// are rendered, so that the sound written is the same on every run.
///
/// A file found damaged or cut short while it plays stops the music there,
/// after what could be read has been heard, and ProcessMessage or
/// IsMusicPlaying then logs the line below; the program goes on.
/// \param path Shift-JIS path (UTF-8 after SetTextEncoding), as LoadSound's.
/// \param playType PlayTypeLoop (over and over, from the last sample straight
///   back to the first without a gap, until StopMusic), PlayTypeBackground
///   (once, returns at once) or PlayTypeWait (once, returns when it has ended,
///   handling window events meanwhile); any other value plays once.
/// \return 0; -1 with no sound device, for a null path, or for a file that
///   cannot be opened or is no music the library reads; the music that was
///   playing has then stopped all the same.
/// \log "右記のファイルのオープンに失敗しました：%s" and
///   "右記の音楽ファイルの再生に失敗しました：%s" when the file cannot be read;
///   "音声ファイルのＰＣＭへの変換に失敗しました" and the same second line when it
///   cannot be decoded; "サウンドデバイスがこの音楽の形式を再生できません" and the
///   second line for a format the mixer does not play (more than two channels,
///   a rate outside 100 to 200000 Hz). While playing:
///   "右記の音楽ファイルが壊れているか途中で切れているため、再生を止めました：%s".
/// \when After LibInit.
/// \ends The music ends at its end (once), with StopMusic, the next PlayMusic
///   or LibEnd; screen changes keep it.
/// \since 1.1.0
GAMELIB_LOCKED(int, PlayMusic, (const char* path, int playType), (path, playType))

/// \brief Stops the music and closes its file.
/// \return 0, also when no music plays; -1 with no sound device.
/// \since 1.1.0
GAMELIB_LOCKED(int, StopMusic, (), ())

/// \brief Tells whether music plays.
/// \return 1 from PlayMusic until its last sample has been heard, StopMusic or
///   a damaged file stopped it; 0 otherwise; -1 with no sound device.
/// \since 1.1.0
GAMELIB_LOCKED(int, IsMusicPlaying, (), ())

/// \brief Sets the volume of the music, playing now and played later.
/// \param volume 0 (silent) to 255 (as recorded), clamped; the scale of
///   SetSoundVolume. 255 until set.
/// \return 0; -1 with no sound device.
/// \ends Back to 255 at LibEnd.
/// \since 1.1.0
GAMELIB_LOCKED(int, SetMusicVolume, (int volume), (volume))

/// @}
