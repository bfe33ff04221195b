// The C runtime's low-level handle I/O, thread start and child wait, as the
// program uses them. They live in their own namespace so that they never
// replace the host C library's functions of the same names for the rest of
// the process.
#pragma once

#include "os2def.h"

namespace crt {

// Reads up to count bytes; -1 with errno set on failure. No text-mode
// translation: bytes pass unchanged.
int read(HFILE handle, void* buffer, unsigned int count);

// Writes count bytes (all of them, unless an error occurs); -1 with errno set
// on failure.
int write(HFILE handle, const void* buffer, unsigned int count);

// Makes handle number target refer to what source refers to; closes what
// target referred to before. 0 on success, -1 on failure.
int dup2(HFILE source, HFILE target);

// Starts a thread running start(arg) on a stack of at least stackSize bytes
// (raised to the platform's minimum); stack is ignored. Returns the new
// thread's id, never reused in this process, or -1.
int _beginthread(void (*start)(void*), void* stack, unsigned int stackSize, void* arg);

// Ends the calling thread (one started by _beginthread).
[[noreturn]] void _endthread();

// Waits for any child process to end and collects it. Returns its process
// id after a normal end; -1 after an abnormal end, when there is no child,
// or on failure. status, if given, receives the exit code (low byte: the
// signal number for an abnormal end).
int wait(int* status);

} // namespace crt

// Code that also calls the host C library's functions of these names (the
// platform itself, its tests) defines QV_CRT_NO_GLOBAL_NAMES and writes
// crt::read and so on.
#ifndef QV_CRT_NO_GLOBAL_NAMES
using crt::_beginthread;
using crt::_endthread;
using crt::dup2;
using crt::read;
using crt::wait;
using crt::write;
#endif
