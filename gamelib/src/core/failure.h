// The failures of a call: the text GetLastErrorText gives, and in English a
// line on stderr.
//
// A failure is noted by the log's failure calls (LogFailure and the like), or
// by NoteFailure for a refusal that has no log line (a bad handle). Within a
// public call the notes gather; when the call returns, its failure's text is
// its last note, with its first as the reason, after the call's name:
// "LoadSound: Failed to load sound "a.wav". Reason: Unable to open the file
// a.wav". A note outside any public call (the message thread's own
// housekeeping) is told at once. Each thread has its own.
#pragma once

#include "core/text_format.h"

namespace gamelib {

// Held by every public entry, inside the call lock: names the call.
class CallScope {
 public:
  explicit CallScope(const char* operation);
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;
};

// Notes a failure already formatted in the chosen language and encoding;
// trailing line feeds and blanks are not part of it.
void NoteFailureText(const char* text);
// Notes a refusal that the log does not mention; returns -1.
int NoteFailure(const Message& text);
// Tells the failures noted so far now, for a stop that never returns.
void TellFailuresNow();
// Each LibInit starts with nothing said on stderr yet.
void ForgetFailuresSaid();

// The public operation the calling thread is inside (the outermost one, by
// its name: "ProcessMessage"), null outside any.
const char* OperationUnderWay();

// The calling thread's last failure text ("" before any); the pointer is the
// same for the thread's whole life.
const char* LastFailureText();

}  // namespace gamelib
