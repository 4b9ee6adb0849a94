#!/usr/bin/env python3
# Independent reader for the mail tests: parses a message with Python's email package and prints
# its headers, body and attachments (each attachment written to <out>/attachment<N>) as JSON.
import email
import email.policy
import json
import pathlib
import sys

msg = email.message_from_bytes(pathlib.Path(sys.argv[1]).read_bytes(), policy=email.policy.default)
out = pathlib.Path(sys.argv[2])
result = {
    "header_names": [k for k in msg.keys()],
    "from": str(msg["From"] or ""),
    "to": str(msg["To"] or ""),
    "subject": str(msg["Subject"] or ""),
    "content_type": msg.get_content_type(),
    "defects": [type(d).__name__ for part in msg.walk() for d in part.defects],
    "body": "",
    "attachments": [],
}
body = msg.get_body(preferencelist=("plain",))
if body is not None:
    result["body"] = body.get_content()
for i, part in enumerate(msg.iter_attachments()):
    path = out / f"attachment{i}"
    path.write_bytes(part.get_payload(decode=True))
    result["attachments"].append(
        {"filename": part.get_filename(), "content_type": part.get_content_type(), "path": str(path)})
print(json.dumps(result))
