#!/usr/bin/python3
"""A small FTP server for Webkurier's upload tests (pyftpdlib).

ftpserver.py ROOT PORTFILE LOG USER PASSWORD [MODE]

Serves ROOT on 127.0.0.1 and a free port, which it writes into PORTFILE once
it listens; every command it receives goes into LOG (the password as PASS
only). MODE:
  normal          an ordinary server
  refuse:NAME     refuses to store the file NAME.neu (553)
  drop-after:N    closes the connection after N stored files
  drop-within:NAME  closes the connection while NAME.neu is being stored
  no-rename-over  refuses to rename over an existing file (550)
  rnto-once:K     refuses the K-th RNTO (550), takes the others
  rnto-from:K     refuses every RNTO from the K-th on (550)
  no-put-back:K   refuses every RNTO from the K-th on (550) and every store
                  of a file not named *.neu (553)
  drop-rnto:K     closes the connection on the K-th RNTO
  stall:NAME      never answers the storing of NAME.neu
  hang            accepts connections and never answers
"""
import os
import socket
import sys
import threading
import time


def main():
    root, port_file, log, user, password = sys.argv[1:6]
    mode = sys.argv[6] if len(sys.argv) > 6 else "normal"
    log_file = open(log, "a", buffering=1, encoding="utf-8")

    if mode == "hang":
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(5)
        write_port(port_file, listener.getsockname()[1])
        held = []
        while True:
            conn, _ = listener.accept()
            held.append(conn)

    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, DTPHandler
    from pyftpdlib.servers import FTPServer

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    state = {"stored": 0, "rnto": 0}

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            shown = "PASS" if cmd == "PASS" else line
            log_file.write(shown + "\n")
            return FTPHandler.pre_process_command(self, line, cmd, arg)

        def ftp_STOR(self, file, mode="w"):
            name = os.path.basename(file)
            if mode_is("refuse:") and name == arg_of("refuse:") + ".neu":
                self.respond("553 Datei nicht erlaubt.")
                return
            if mode_is("no-put-back:") and not name.endswith(".neu"):
                self.respond("553 Datei nicht erlaubt.")
                return
            if mode_is("stall:") and name == arg_of("stall:") + ".neu":
                return
            if mode_is("drop-within:") and name == arg_of("drop-within:") + ".neu":
                self.respond("150 File status okay. About to open data connection.")
                self.close()
                return
            return FTPHandler.ftp_STOR(self, file, mode)

        def on_file_received(self, file):
            state["stored"] += 1
            if mode_is("drop-after:") and state["stored"] >= int(arg_of("drop-after:")):
                self.close()

        def ftp_RNTO(self, path):
            state["rnto"] += 1
            if mode == "no-rename-over" and os.path.exists(path):
                self.respond("550 Datei existiert bereits.")
                return
            if (mode_is("rnto-once:") and state["rnto"] == int(arg_of("rnto-once:"))) or (
                    mode_is("rnto-from:") and state["rnto"] >= int(arg_of("rnto-from:"))) or (
                    mode_is("no-put-back:") and state["rnto"] >= int(arg_of("no-put-back:"))):
                self.respond("550 Umbenennen nicht erlaubt.")
                return
            if mode_is("drop-rnto:") and state["rnto"] == int(arg_of("drop-rnto:")):
                self.close()
                return
            return FTPHandler.ftp_RNTO(self, path)

    def mode_is(prefix):
        return mode.startswith(prefix)

    def arg_of(prefix):
        return mode[len(prefix):]

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1
    Handler.banner = "Testserver bereit."
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    write_port(port_file, server.address[1])
    server.serve_forever()


def write_port(port_file, port):
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(port))
    os.replace(tmp, port_file)


if __name__ == "__main__":
    main()
