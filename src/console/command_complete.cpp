/* Whether lines make a whole Tcl command, by the rules of Tcl's own
   `info complete` (which the console launcher asks): a command is unfinished
   while a brace, a quote, a bracket or the brace of a variable's name is
   open, or it ends in a backslash-newline. Any other fault of syntax makes
   it complete: it is the interpreter's to report. */
#include "console.h"

#include <cstring>

typedef enum { SCAN_OK, SCAN_OPEN, SCAN_FAULT } SCAN;

typedef struct _SCANNER {
    const char* p;
    const char* pEnd;
} SCANNER;

static SCAN ScanScript(SCANNER& s, BOOL fNested);
static SCAN ScanVariable(SCANNER& s);

static BOOL IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

static BOOL AtBackslashNewline(const SCANNER& s) {
    return s.p + 1 < s.pEnd && s.p[0] == '\\' && s.p[1] == '\n';
}

/* What may follow a braced or quoted word. */
static BOOL AtWordEnd(const SCANNER& s, BOOL fNested) {
    if (s.p >= s.pEnd)
        return TRUE;
    char c = *s.p;
    return IsSpace(c) || c == '\n' || c == ';' || (fNested && c == ']') || AtBackslashNewline(s);
}

/* A character of a word in quotes or bare, or of an array's index, other
   than a backslash: a command substitution or a variable is taken whole. */
static SCAN ScanCharOrSubstitution(SCANNER& s) {
    char c = *s.p++;
    if (c == '[')
        return ScanScript(s, TRUE);
    if (c == '$')
        return ScanVariable(s);
    return SCAN_OK;
}

static BOOL IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           (unsigned char)c >= 0x80;
}

/* After a `$`. */
static SCAN ScanVariable(SCANNER& s) {
    if (s.p < s.pEnd && *s.p == '{') {
        const char* pClose = (const char*)memchr(s.p, '}', (size_t)(s.pEnd - s.p));
        if (pClose == NULL)
            return SCAN_OPEN;
        s.p = pClose + 1;
        return SCAN_OK;
    }
    while (s.p < s.pEnd) {
        if (IsNameChar(*s.p))
            s.p++;
        else if (*s.p == ':' && s.p + 1 < s.pEnd && s.p[1] == ':')
            while (s.p < s.pEnd && *s.p == ':')
                s.p++;
        else
            break;
    }
    /* An array's index, up to its closing parenthesis; the array's name
       may be empty. */
    if (s.p >= s.pEnd || *s.p != '(')
        return SCAN_OK;
    s.p++;
    while (s.p < s.pEnd && *s.p != ')') {
        if (*s.p == '\\') {
            s.p += 2;
            continue;
        }
        SCAN sc = ScanCharOrSubstitution(s);
        if (sc != SCAN_OK)
            return sc;
    }
    if (s.p >= s.pEnd)
        return SCAN_OPEN;
    s.p++;
    return SCAN_OK;
}

static SCAN ScanBraces(SCANNER& s, BOOL fNested) {
    int cDepth = 1;
    s.p++;
    while (s.p < s.pEnd && cDepth > 0) {
        char c = *s.p;
        if (c == '\\')
            s.p++;
        else if (c == '{')
            cDepth++;
        else if (c == '}')
            cDepth--;
        s.p++;
    }
    if (cDepth > 0)
        return SCAN_OPEN;
    return AtWordEnd(s, fNested) ? SCAN_OK : SCAN_FAULT;
}

static SCAN ScanQuoted(SCANNER& s, BOOL fNested) {
    s.p++;
    for (;;) {
        if (s.p >= s.pEnd)
            return SCAN_OPEN;
        char c = *s.p;
        if (c == '"') {
            s.p++;
            break;
        }
        if (c == '\\') {
            if (s.p + 1 >= s.pEnd)
                return SCAN_OPEN;
            s.p += 2;
            continue;
        }
        SCAN sc = ScanCharOrSubstitution(s);
        if (sc != SCAN_OK)
            return sc;
    }
    return AtWordEnd(s, fNested) ? SCAN_OK : SCAN_FAULT;
}

static SCAN ScanBareWord(SCANNER& s, BOOL fNested) {
    while (s.p < s.pEnd) {
        char c = *s.p;
        if (IsSpace(c) || c == '\n' || c == ';' || (fNested && c == ']') || AtBackslashNewline(s))
            return SCAN_OK;
        if (c == '\\') {
            s.p += s.p + 1 < s.pEnd ? 2 : 1;
            continue;
        }
        SCAN sc = ScanCharOrSubstitution(s);
        if (sc != SCAN_OK)
            return sc;
    }
    return SCAN_OK;
}

static SCAN ScanWord(SCANNER& s, BOOL fNested) {
    /* {*} before a word expands it. */
    if (s.pEnd - s.p > 3 && strncmp(s.p, "{*}", 3) == 0) {
        SCANNER after = {s.p + 3, s.pEnd};
        if (!AtWordEnd(after, fNested))
            s.p += 3;
    }
    if (*s.p == '{')
        return ScanBraces(s, fNested);
    if (*s.p == '"')
        return ScanQuoted(s, fNested);
    return ScanBareWord(s, fNested);
}

/* A comment runs to a newline that no backslash escapes. */
static SCAN ScanComment(SCANNER& s) {
    while (s.p < s.pEnd) {
        char c = *s.p;
        if (c == '\\') {
            if (s.p + 1 >= s.pEnd)
                return SCAN_OK;
            if (s.p[1] == '\n' && s.p + 2 >= s.pEnd)
                return SCAN_OPEN;
            s.p += 2;
        } else if (c == '\n') {
            s.p++;
            return SCAN_OK;
        } else {
            s.p++;
        }
    }
    return SCAN_OK;
}

/* Commands up to the end, or (fNested) up to the bracket that closes a
   command substitution. */
static SCAN ScanScript(SCANNER& s, BOOL fNested) {
    BOOL fCommandStart = TRUE;
    for (;;) {
        /* Blanks, and a backslash-newline, which counts as one. */
        while (s.p < s.pEnd && (IsSpace(*s.p) || AtBackslashNewline(s) ||
                                (fCommandStart && (*s.p == '\n' || *s.p == ';')))) {
            if (AtBackslashNewline(s)) {
                if (s.p + 2 >= s.pEnd)
                    return SCAN_OPEN;
                s.p += 2;
            } else {
                s.p++;
            }
        }
        if (s.p >= s.pEnd)
            return fNested ? SCAN_OPEN : SCAN_OK;
        char c = *s.p;
        if (fNested && c == ']') {
            s.p++;
            return SCAN_OK;
        }
        if (c == '\n' || c == ';') {
            s.p++;
            fCommandStart = TRUE;
            continue;
        }
        if (fCommandStart && c == '#') {
            SCAN sc = ScanComment(s);
            if (sc != SCAN_OK)
                return sc;
            if (s.p >= s.pEnd && fNested)
                return SCAN_OPEN;
            continue;
        }
        fCommandStart = FALSE;
        SCAN sc = ScanWord(s, fNested);
        if (sc != SCAN_OK)
            return sc;
    }
}

BOOL IsCompleteCommand(std::string_view strScript) {
    SCANNER s = {strScript.data(), strScript.data() + strScript.size()};
    return ScanScript(s, FALSE) != SCAN_OPEN;
}
