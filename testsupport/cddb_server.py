#!/usr/bin/env python3
"""Loopback CDDB-over-HTTP server for tests, and an independent disc-id reckoner.

serve:  cddb_server.py serve CONFIG.json LOG.jsonl PORTFILE LIFETIME_S
  Listens on 127.0.0.1 (a free port, written to PORTFILE), answers each GET by the first rule of
  CONFIG whose "match" text occurs in the decoded request line, logs every request as one JSON
  line, and stops by itself after LIFETIME_S seconds. CONFIG is re-read for every request.
  A rule: {"match": "...", "status": 200, "body": "...", "body_hex": "...", "file": "path",
           "redirect": "http://...", "hang": true}
discid: cddb_server.py discid FILE.cue
  Prints "<discid> <ntracks> <offset>... <seconds>" from the CUE's INDEX 01 lines and its BIN's size.
"""
import json, os, re, sys, threading, time, urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def discid(cue_path):
    text = open(cue_path, encoding="utf-8").read()
    bin_name = re.search(r'FILE "([^"]+)"', text).group(1)
    bin_size = os.path.getsize(os.path.join(os.path.dirname(cue_path), bin_name))
    offsets = []
    for m, s, f in re.findall(r"INDEX 01 (\d+):(\d+):(\d+)", text):
        offsets.append((int(m) * 60 + int(s)) * 75 + int(f) + 150)
    leadout = bin_size // 2352 + 150
    n = sum(sum(int(d) for d in str(o // 75)) for o in offsets)
    t = leadout // 75 - offsets[0] // 75
    did = ((n % 255) << 24) | (t << 8) | len(offsets)
    return "%08x %d %s %d" % (did, len(offsets), " ".join(map(str, offsets)), leadout // 75)


def serve(config_path, log_path, port_file, lifetime):
    lock = threading.Lock()

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            line = urllib.parse.unquote_plus(self.path)
            with lock:
                with open(log_path, "a", encoding="utf-8") as log:
                    log.write(json.dumps({"path": self.path, "decoded": line}) + "\n")
            rules = json.load(open(config_path, encoding="utf-8"))
            rule = next((r for r in rules if r["match"] in line), None)
            if rule is None:
                self.send_response(404)
                self.end_headers()
                return
            if rule.get("redirect"):
                self.send_response(302)
                self.send_header("Location", rule["redirect"])
                self.end_headers()
                return
            if "file" in rule:
                body = open(rule["file"], "rb").read()
            elif "body_hex" in rule:
                body = bytes.fromhex(rule["body_hex"])
            else:
                body = rule.get("body", "").encode("utf-8")
            self.send_response(rule.get("status", 200))
            self.send_header("Content-Length", str(len(body) + (100000 if rule.get("hang") else 0)))
            self.end_headers()
            self.wfile.write(body)
            self.wfile.flush()
            if rule.get("hang"):
                time.sleep(lifetime)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(port_file + ".tmp", port_file)
    threading.Timer(lifetime, server.shutdown).start()
    server.serve_forever()


if __name__ == "__main__":
    if sys.argv[1] == "discid":
        print(discid(sys.argv[2]))
    else:
        serve(sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5]))
