#!/usr/bin/env python3
"""Sends one command to a program's remote-control socket and prints the
answer:
    remote.py SOCKET COMMAND...
Exits 1 on an error reply, 2 when the socket cannot be reached.
"""

import socket
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    line = " ".join(sys.argv[2:]) + "\n"
    try:
        conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        conn.connect(sys.argv[1])
        conn.sendall(line.encode())
        reader = conn.makefile("rb")
        head = reader.readline().decode(errors="replace").rstrip("\n")
        if not head.startswith("ok "):
            print("remote.py: %s" % head, file=sys.stderr)
            return 1 if head.startswith("err") else 2
        want = int(head[3:])
        answer = reader.read(want)
        if len(answer) != want:
            return 2
    except OSError as e:
        print("remote.py: cannot reach %s: %s" % (sys.argv[1], e), file=sys.stderr)
        return 2
    sys.stdout.buffer.write(answer)
    return 0


if __name__ == "__main__":
    sys.exit(main())
