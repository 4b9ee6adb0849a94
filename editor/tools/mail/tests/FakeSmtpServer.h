#pragma once
// A tiny SMTP server on 127.0.0.1 for the mail tests: plain text, no TLS, AUTH PLAIN when asked
// for, one message per connection. It records every command line and the message data.
#include <QByteArray>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace mail::test {

class FakeSmtpServer {
public:
  // With a user name the server offers AUTH PLAIN and accepts only that user and password.
  explicit FakeSmtpServer(QString user = {}, QString password = {})
      : user_(std::move(user)), password_(std::move(password)) {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
  }
  quint16 port() const { return server_.serverPort(); }

  int connections = 0;
  QStringList commands;   // command lines as received (the AUTH line too)
  QString authUser, authPassword;
  QByteArray data;        // the last message, dot-unstuffed, CRLF line ends
  bool messageAccepted = false;

private:
  void accept() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      ++connections;
      auto state = std::make_shared<State>();
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, state] { read(*s, *state); });
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      s->write("220 fake.test ESMTP ready\r\n");
    }
  }
  struct State {
    QByteArray buffer;
    bool inData = false;
    bool authContinuation = false;
  };
  void read(QTcpSocket& s, State& st) {
    st.buffer += s.readAll();
    qsizetype eol;
    while ((eol = st.buffer.indexOf("\r\n")) >= 0) {
      const QByteArray line = st.buffer.left(eol);
      st.buffer.remove(0, eol + 2);
      if (st.inData) dataLine(s, st, line);
      else command(s, st, line);
    }
  }
  void dataLine(QTcpSocket& s, State& st, const QByteArray& line) {
    if (line == ".") {
      st.inData = false;
      messageAccepted = true;
      s.write("250 queued\r\n");
      return;
    }
    data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
  }
  void command(QTcpSocket& s, State& st, const QByteArray& line) {
    commands << QString::fromUtf8(line);
    if (st.authContinuation) {
      st.authContinuation = false;
      return plainAuth(s, line);
    }
    const QByteArray verb = line.left(4).toUpper();
    if (verb == "EHLO") {
      s.write(user_.isEmpty() ? "250 fake.test\r\n" : "250-fake.test\r\n250 AUTH PLAIN\r\n");
    } else if (verb == "HELO") {
      s.write("250 fake.test\r\n");
    } else if (line.toUpper().startsWith("AUTH PLAIN")) {
      const QByteArray arg = line.mid(10).trimmed();
      if (arg.isEmpty()) {
        st.authContinuation = true;
        s.write("334 \r\n");
      } else {
        plainAuth(s, arg);
      }
    } else if (verb == "MAIL" || verb == "RCPT" || verb == "RSET" || verb == "NOOP") {
      s.write("250 ok\r\n");
    } else if (verb == "DATA") {
      st.inData = true;
      data.clear();
      s.write("354 go ahead\r\n");
    } else if (verb == "QUIT") {
      s.write("221 bye\r\n");
      s.disconnectFromHost();
    } else {
      s.write("502 not implemented\r\n");
    }
  }
  void plainAuth(QTcpSocket& s, const QByteArray& b64) {
    const QList<QByteArray> parts = QByteArray::fromBase64(b64).split('\0');
    authUser = parts.value(1);
    authPassword = parts.value(2);
    s.write(authUser == user_ && authPassword == password_ ? "235 ok\r\n" : "535 5.7.8 authentication failed\r\n");
  }

  QTcpServer server_;
  QString user_, password_;
};

}  // namespace mail::test
