// Base types and parameter-packing helpers shared by the window system and
// the control-program headers.
#pragma once

#include <cstdint>

// The widths are fixed, so LONG and ULONG stay 32 bits even where the host's own long has 64.
typedef std::uint32_t ULONG;
typedef std::int32_t LONG;
typedef std::uint16_t USHORT;
typedef std::int16_t SHORT;
typedef std::uint8_t UCHAR;
typedef std::uint8_t BYTE;
typedef char CHAR;
// A 32-bit integer rather than C++ bool: 2 is true as well but differs from TRUE, so test against
// zero.
typedef std::uint32_t BOOL;
typedef std::uint32_t BOOL32;
typedef std::uint32_t APIRET;
typedef void VOID;

typedef ULONG* PULONG;
typedef LONG* PLONG;
typedef USHORT* PUSHORT;
typedef SHORT* PSHORT;
typedef UCHAR* PUCHAR;
typedef BYTE* PBYTE;
typedef CHAR* PCHAR;
typedef CHAR* PSZ;
typedef const CHAR* PCSZ;
typedef void* PVOID;
typedef BOOL* PBOOL;
typedef PSZ* PAPSZ;

// Handles are 32-bit values, never pointers, so that stale or made-up ones
// can be recognised and refused.
typedef ULONG LHANDLE;
// All handle types are one and the same integer type, so the compiler accepts an HPS where an HWND
// is meant.
typedef LHANDLE HAB;
typedef LHANDLE HMQ;
typedef LHANDLE HWND;
typedef LHANDLE HPS;
typedef LHANDLE HPOINTER;
typedef LHANDLE HACCEL;
typedef LHANDLE HMODULE;
typedef LHANDLE HFILE;
typedef LHANDLE HEV;
typedef LHANDLE HSEM;
typedef ULONG PID;
typedef ULONG TID;
typedef HWND* PHWND;
typedef HFILE* PHFILE;
typedef HEV* PHEV;
typedef PID* PPID;
typedef TID* PTID;

#define NULLHANDLE ((LHANDLE)0)

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Message parameters and results are pointer-sized: some messages carry
// addresses (records, strings) in them.
typedef void* MPARAM;
typedef void* MRESULT;
typedef MPARAM* PMPARAM;

#define EXPENTRY
#define APIENTRY

#define MPVOID ((MPARAM) nullptr)

inline MPARAM MPFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline MPARAM MPFROMHWND(HWND h) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(h));
}
// Widened without sign: -1 passed here becomes 0xFFFFFFFF, with the upper half of a 64-bit pointer
// zero.
inline MPARAM MPFROMLONG(ULONG l) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l));
}
inline MPARAM MPFROMSHORT(USHORT s) {
    return MPFROMLONG(s);
}
// The first value takes the low half: (3, 5) gives 0x00050003. The cast comes before the shift
// because a USHORT would be promoted to int, where a large s2 overflows.
inline MPARAM MPFROM2SHORT(USHORT s1, USHORT s2) {
    return MPFROMLONG(static_cast<ULONG>(s1) | (static_cast<ULONG>(s2) << 16));
}
inline MPARAM MPFROMCHAR(UCHAR c) {
    return MPFROMLONG(c);
}
// CHAR3FROMMP and CHAR4FROMMP read c1 and c2 back: (1, 2, 0x1E) gives 0x1E020001.
inline MPARAM MPFROMSH2CH(USHORT s, UCHAR c1, UCHAR c2) {
    return MPFROMLONG(static_cast<ULONG>(s) | (static_cast<ULONG>(c1) << 16) |
                      (static_cast<ULONG>(c2) << 24));
}

// Keeps the low 32 bits only. Read an address with PVOIDFROMMP, or it loses its upper half on a
// 64-bit host.
inline ULONG LONGFROMMP(MPARAM mp) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp));
}
inline void* PVOIDFROMMP(MPARAM mp) {
    return mp;
}
inline HWND HWNDFROMMP(MPARAM mp) {
    return LONGFROMMP(mp);
}
// The result is unsigned: a coordinate of -1 comes back as 65535 until it is cast to SHORT.
inline USHORT SHORT1FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp));
}
inline USHORT SHORT2FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp) >> 16);
}
inline UCHAR CHAR1FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp));
}
inline UCHAR CHAR2FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) >> 8);
}
inline UCHAR CHAR3FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) >> 16);
}
inline UCHAR CHAR4FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) >> 24);
}

inline MRESULT MRFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline MRESULT MRFROMLONG(ULONG l) {
    return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(l));
}
inline MRESULT MRFROMSHORT(USHORT s) {
    return MRFROMLONG(s);
}
inline MRESULT MRFROM2SHORT(USHORT s1, USHORT s2) {
    return MRFROMLONG(static_cast<ULONG>(s1) | (static_cast<ULONG>(s2) << 16));
}
inline ULONG LONGFROMMR(MRESULT mr) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mr));
}
inline void* PVOIDFROMMR(MRESULT mr) {
    return mr;
}
inline USHORT SHORT1FROMMR(MRESULT mr) {
    return static_cast<USHORT>(LONGFROMMR(mr));
}
inline USHORT SHORT2FROMMR(MRESULT mr) {
    return static_cast<USHORT>(LONGFROMMR(mr) >> 16);
}

inline ULONG MAKELONG(USHORT lo, USHORT hi) {
    return static_cast<ULONG>(lo) | (static_cast<ULONG>(hi) << 16);
}

typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL, *PPOINTL;

// Rectangle in window coordinates: origin lower-left, y upwards; xRight and
// yTop are exclusive.
typedef struct _RECTL {
    // With the right and top edges exclusive, xLeft 2 and xRight 10 cover the 8 columns 2 to 9.
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
} RECTL, *PRECTL;
