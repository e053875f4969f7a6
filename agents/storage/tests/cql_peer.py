#!/usr/bin/python3
"""A CQL native protocol (version 4) peer for the storage layer's tests.

Listens on 127.0.0.1 (a port the kernel picks, printed as "port N"), plays one scenario and exits 0
when every request the client sent matched the one expected, 1 otherwise. Expected requests are
encoded by python3-cassandra's own message classes (cassandra.protocol) and values by its types
(cassandra.cqltypes), so the client's bytes are compared with an independent implementation; the
peer's well-formed replies are decoded by the same library before they are sent. On a mismatch the
client gets an ERROR (protocol error) naming both byte strings.
"""
import io
import socket
import struct
import sys
import time
import uuid

from cassandra import ConsistencyLevel
from cassandra.cqltypes import (BooleanType, ByteType, BytesType, DoubleType, Int32Type, LongType,
                                SimpleDateType, TimeType, TimeUUIDType, UTF8Type)
from cassandra.protocol import (AuthResponseMessage, BatchMessage, ExecuteMessage, PrepareMessage,
                                ProtocolHandler, QueryMessage, StartupMessage, write_int,
                                write_longstring, write_short, write_string, write_stringlist,
                                write_value)
from cassandra.query import BatchType
from cassandra.util import Date, Time

V = 4
LOCAL_ONE = ConsistencyLevel.LOCAL_ONE
LOCAL_QUORUM = ConsistencyLevel.LOCAL_QUORUM
PAGE = 5000

# Column type ids
ASCII, BIGINT, BLOB, BOOLEAN, DOUBLE, INT, VARCHAR, TIMEUUID, DATE, TIME, TINYINT = (
    0x01, 0x02, 0x03, 0x04, 0x07, 0x09, 0x0D, 0x0F, 0x11, 0x12, 0x14)
LIST, MAP = 0x20, 0x21

# Values shared with cql_session_test.cpp
TOPIC_ID = uuid.UUID("04afc000-833b-11ee-8000-0123456789ab")
RECORD_ID = uuid.UUID("04afc001-833b-11ee-8000-0123456789ab")


class Mismatch(Exception):
    pass


def ser(cls, value):
    return cls.serialize(value, V)


def option(type_id, *elements):
    f = io.BytesIO()
    write_short(f, type_id)
    for e in elements:
        f.write(e)
    return f.getvalue()


def opt(type_id):
    return option(type_id)


def rows_body(columns, rows, paging_state=None, flags_extra=0):
    """A RESULT Rows body: columns are (name, option bytes), rows lists of cell bytes or None."""
    f = io.BytesIO()
    write_int(f, 2)
    flags = 0x0001 | flags_extra
    if paging_state is not None:
        flags |= 0x0002
    write_int(f, flags)
    write_int(f, len(columns))
    if paging_state is not None:
        write_value(f, paging_state)
    write_string(f, "ks")
    write_string(f, "table")
    for name, type_option in columns:
        write_string(f, name)
        f.write(type_option)
    write_int(f, len(rows))
    for row in rows:
        for cell in row:
            write_value(f, cell)
    return f.getvalue()


def void_body():
    return struct.pack(">i", 1)


def set_keyspace_body(name):
    f = io.BytesIO()
    write_int(f, 3)
    write_string(f, name)
    return f.getvalue()


def schema_change_body(target, keyspace, table=None):
    f = io.BytesIO()
    write_int(f, 5)
    write_string(f, "CREATED")
    write_string(f, target)
    write_string(f, keyspace)
    if table is not None:
        write_string(f, table)
    return f.getvalue()


def prepared_body(statement_id, markers):
    f = io.BytesIO()
    write_int(f, 4)
    write_short(f, len(statement_id))
    f.write(statement_id)
    write_int(f, 0x0001)          # bind metadata: global table spec
    write_int(f, len(markers))
    write_int(f, 1)               # one partition key component: marker 0
    write_short(f, 0)
    write_string(f, "ks")
    write_string(f, "table")
    for name, type_option in markers:
        write_string(f, name)
        f.write(type_option)
    write_int(f, 0x0004)          # result metadata: none
    write_int(f, 0)
    return f.getvalue()


def error_body(code, message, extra=b""):
    f = io.BytesIO()
    write_int(f, code)
    write_string(f, message)
    f.write(extra)
    return f.getvalue()


class Connection:
    def __init__(self, sock):
        self.sock = sock
        self.sock.settimeout(20)
        self.stream = 0

    def read_exactly(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise EOFError("client closed the connection")
            data += chunk
        return data

    def read_frame(self):
        header = self.read_exactly(9)
        version, flags, stream, opcode, length = struct.unpack(">BBhBI", header)
        return header + self.read_exactly(length), stream

    def expect(self, message):
        """Reads one request and compares it with the driver's encoding of `message`."""
        got, stream = self.read_frame()
        self.stream = stream
        want = ProtocolHandler.encode_message(message, stream, V, None, False)
        if got != want:
            text = "peer: expected %s, got %s" % (want.hex(), got.hex())
            print(text, file=sys.stderr, flush=True)
            self.reply(0x00, error_body(0x000A, text))
            raise Mismatch(text)

    def raw(self, data):
        self.sock.sendall(data)

    def frame(self, opcode, body, version=0x84, flags=0, stream=None):
        stream = self.stream if stream is None else stream
        return struct.pack(">BBhBI", version, flags, stream, opcode, len(body)) + body

    def reply(self, opcode, body, flags=0, check=True):
        if check:
            # The library decodes the reply as a client would: the peer's replies are well formed.
            ProtocolHandler.decode_message(V, {}, self.stream, flags, opcode, body, None, None)
        self.raw(self.frame(opcode, body, flags=flags))

    def startup(self, login=None):
        self.expect(StartupMessage("3.0.0", {}))
        if login is None:
            self.reply(0x02, b"")
            return
        f = io.BytesIO()
        write_string(f, "org.apache.cassandra.auth.PasswordAuthenticator")
        self.reply(0x03, f.getvalue())
        self.expect(AuthResponseMessage(b"\0" + login[0].encode() + b"\0" + login[1].encode()))

    def closed_by_client(self):
        try:
            data = self.sock.recv(1)
        except OSError:
            return True
        if data:
            try:
                self.sock.settimeout(1)
                data += self.sock.recv(4096)
            except OSError:
                pass
            raise Mismatch("peer: the client sent more than expected: %s" % data.hex())
        return True


class Peer:
    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.listener.settimeout(30)
        print("port %d" % self.listener.getsockname()[1], flush=True)

    def accept(self):
        sock, _ = self.listener.accept()
        return Connection(sock)


def topic_insert(name_id, name, type_code):
    return [ser(TimeUUIDType, name_id), ser(UTF8Type, name), ser(ByteType, type_code)]


def scenario_session(peer):
    c = peer.accept()
    c.startup(login=("writer", "s3cret pass"))
    c.reply(0x10, struct.pack(">i", -1))

    # keyspaces of the topic store: the agent's own text, paged, LOCAL_ONE
    c.expect(QueryMessage("SELECT * FROM system_schema.keyspaces; ", LOCAL_ONE, fetch_size=PAGE))
    replication = b"\x00\x00\x00\x01" + struct.pack(">i", 5) + b"class" + struct.pack(">i", 6) + b"Simple"
    c.reply(0x08, rows_body([("keyspace_name", opt(VARCHAR)), ("durable_writes", opt(BOOLEAN)),
                             ("replication", option(MAP, opt(VARCHAR), opt(VARCHAR)))],
                            [[ser(UTF8Type, "system"), ser(BooleanType, True), replication],
                             [ser(UTF8Type, "agent_topic"), ser(BooleanType, True), replication]]))

    c.expect(QueryMessage("CREATE KEYSPACE Agent_topic WITH replication = {'class': 'SimpleStrategy', "
                          "'replication_factor': '1'} AND durable_writes = true ;", LOCAL_ONE))
    c.reply(0x08, schema_change_body("KEYSPACE", "agent_topic"))

    c.expect(QueryMessage("USE Agent_topic; ", LOCAL_ONE))
    c.reply(0x08, set_keyspace_body("agent_topic"))

    # a prepared insert: text, then its values encoded by the types the server gave
    insert = "INSERT INTO topic (id, topic_name, topic_type) VALUES (?, ?, ?);"
    markers = [("id", opt(TIMEUUID)), ("topic_name", opt(VARCHAR)), ("topic_type", opt(TINYINT))]
    c.expect(PrepareMessage(insert))
    c.reply(0x08, prepared_body(b"\xaa\x01", markers))
    c.expect(ExecuteMessage(b"\xaa\x01", topic_insert(TOPIC_ID, "temperature", 2), LOCAL_ONE))
    c.reply(0x08, void_body())
    # prepared once: the second insert only executes; a warning of the server is skipped
    c.expect(ExecuteMessage(b"\xaa\x01", topic_insert(RECORD_ID, "pression \u00e9", -3), LOCAL_ONE))
    f = io.BytesIO()
    write_stringlist(f, ["Batch is large"])
    c.reply(0x08, f.getvalue() + void_body(), flags=0x08)

    # every kind of the recorder's record row, LOCAL_QUORUM
    import_text = ("INSERT INTO record (id, start_date, start_time, end_date, end_time, duration_us, bucket_size, "
                   "max_bucket, name, has_been_consolidated, is_raw, tag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);")
    c.expect(PrepareMessage(import_text))
    c.reply(0x08, prepared_body(b"\xaa\x02", [
        ("id", opt(TIMEUUID)), ("start_date", opt(DATE)), ("start_time", opt(TIME)), ("end_date", opt(DATE)),
        ("end_time", opt(TIME)), ("duration_us", opt(BIGINT)), ("bucket_size", opt(INT)), ("max_bucket", opt(INT)),
        ("name", opt(VARCHAR)), ("has_been_consolidated", opt(BOOLEAN)), ("is_raw", opt(BOOLEAN)),
        ("tag", opt(VARCHAR))]))
    c.expect(ExecuteMessage(b"\xaa\x02", [
        ser(TimeUUIDType, RECORD_ID), ser(SimpleDateType, Date(19844)), ser(TimeType, Time(49530500000000)),
        ser(SimpleDateType, Date(-1)), ser(TimeType, Time(0)), ser(LongType, 1 << 40),
        ser(Int32Type, 50000), ser(Int32Type, 7), ser(UTF8Type, "run 1"), ser(BooleanType, False),
        ser(BooleanType, True), None], LOCAL_QUORUM))
    c.reply(0x08, void_body())

    # a read of two pages: the second asked with the paging state of the first
    select = "SELECT max_bucket, is_raw FROM record WHERE id = ?;"
    c.expect(PrepareMessage(select))
    c.reply(0x08, prepared_body(b"\xaa\x03", [("id", opt(TIMEUUID))]))
    columns = [("max_bucket", opt(INT)), ("is_raw", opt(BOOLEAN))]
    c.expect(ExecuteMessage(b"\xaa\x03", [ser(TimeUUIDType, RECORD_ID)], LOCAL_QUORUM, fetch_size=PAGE))
    c.reply(0x08, rows_body(columns, [[ser(Int32Type, 7), ser(BooleanType, True)]], paging_state=b"page-2"))
    c.expect(ExecuteMessage(b"\xaa\x03", [ser(TimeUUIDType, RECORD_ID)], LOCAL_QUORUM, fetch_size=PAGE,
                            paging_state=b"page-2"))
    c.reply(0x08, rows_body(columns, [[ser(Int32Type, -8), None], [b"", ser(BooleanType, False)]]))

    # a read of every value kind the topic tables hold, with an aggregate's name
    c.expect(PrepareMessage("SELECT * FROM double WHERE id_topic = ? ; "))
    c.reply(0x08, prepared_body(b"\xaa\x04", [("id_topic", opt(TIMEUUID))]))
    c.expect(ExecuteMessage(b"\xaa\x04", [ser(TimeUUIDType, TOPIC_ID)], LOCAL_ONE, fetch_size=PAGE))
    c.reply(0x08, rows_body([("id_topic", opt(TIMEUUID)), ("id_record", opt(TIMEUUID)), ("value", opt(DOUBLE))],
                            [[ser(TimeUUIDType, TOPIC_ID), ser(TimeUUIDType, RECORD_ID), ser(DoubleType, 1.5)]]))

    # an unlogged batch: a statement prepared once serves both entries
    insert_data = "INSERT INTO data (id_topic, id_record, value) VALUES (?, ?, ?);"
    c.expect(PrepareMessage(insert_data))
    c.reply(0x08, prepared_body(b"\xbb", [("id_topic", opt(TIMEUUID)), ("id_record", opt(TIMEUUID)),
                                         ("value", opt(BLOB))]))
    c.expect(BatchMessage(BatchType.UNLOGGED, [
        (True, b"\xbb", [ser(TimeUUIDType, TOPIC_ID), ser(TimeUUIDType, RECORD_ID), ser(BytesType, b"\x00\x01\xff")]),
        (True, b"\xbb", [ser(TimeUUIDType, TOPIC_ID), ser(TimeUUIDType, TOPIC_ID), ser(BytesType, b"")])],
        LOCAL_ONE))
    c.reply(0x08, void_body())

    # an error of the server is the statement's error; the connection goes on
    c.expect(ExecuteMessage(b"\xaa\x01", topic_insert(TOPIC_ID, "x", 1), LOCAL_ONE))
    c.reply(0x00, error_body(0x2200, "Invalid STRING constant (x) for \"topic_type\" of type tinyint"))

    # a statement the node forgot is prepared again, then executed once more
    c.expect(ExecuteMessage(b"\xaa\x01", topic_insert(TOPIC_ID, "y", 1), LOCAL_ONE))
    c.reply(0x00, error_body(0x2500, "Prepared query with ID aa01 not found", struct.pack(">H", 2) + b"\xaa\x01"))
    c.expect(PrepareMessage(insert))
    c.reply(0x08, prepared_body(b"\xaa\x05", markers))
    c.expect(ExecuteMessage(b"\xaa\x05", topic_insert(TOPIC_ID, "y", 1), LOCAL_ONE))
    c.reply(0x08, void_body())

    # a write timeout with its extra fields
    c.expect(ExecuteMessage(b"\xaa\x05", topic_insert(TOPIC_ID, "z", 1), LOCAL_ONE))
    c.reply(0x00, error_body(0x1100, "Operation timed out - received only 0 responses.",
                             struct.pack(">Hii", 10, 0, 1) + b"\x00\x06SIMPLE"))

    c.closed_by_client()


def scenario_refused_login(peer):
    c = peer.accept()
    c.startup(login=("writer", "wrong"))
    c.reply(0x00, error_body(0x0100, "Provided username writer and/or password are incorrect"))
    c.closed_by_client()


def scenario_recorder_login(peer):
    """A recorder's start: the login it must send, then its keyspace and tables made on an empty
    server; every later request gets an empty result, until the recorder closes the connection."""
    c = peer.accept()
    c.startup(login=("writer", "s3cret pass"))
    c.reply(0x10, struct.pack(">i", -1))
    c.sock.settimeout(120)
    while True:
        try:
            frame, c.stream = c.read_frame()
        except EOFError:
            return
        opcode, body = frame[4], frame[9:]
        text = body[4:4 + struct.unpack(">i", body[:4])[0]].decode() if opcode in (0x07, 0x09) else ""
        if opcode == 0x07 and "system_schema.keyspaces" in text:
            c.reply(0x08, rows_body([("keyspace_name", opt(VARCHAR)), ("durable_writes", opt(BOOLEAN)),
                                     ("replication", option(MAP, opt(VARCHAR), opt(VARCHAR)))], []))
        elif opcode == 0x07 and text.startswith("USE "):
            c.reply(0x08, set_keyspace_body(text[4:].strip(" ;").lower()))
        elif opcode == 0x07 and text.startswith("CREATE KEYSPACE"):
            c.reply(0x08, schema_change_body("KEYSPACE", "ks"))
        elif opcode == 0x07 and text.startswith("CREATE TABLE"):
            c.reply(0x08, schema_change_body("TABLE", "ks", "table"))
        elif opcode == 0x07 and text.startswith("SELECT"):
            c.reply(0x08, rows_body([("id", opt(TIMEUUID))], []))
        elif opcode == 0x09:
            c.reply(0x08, prepared_body(b"\xaa" + bytes([len(text) % 256]), [("id", opt(TIMEUUID))]))
        else:
            c.reply(0x08, void_body())


def scenario_login_required(peer):
    c = peer.accept()
    c.expect(StartupMessage("3.0.0", {}))
    f = io.BytesIO()
    write_string(f, "org.apache.cassandra.auth.PasswordAuthenticator")
    c.reply(0x03, f.getvalue())
    c.closed_by_client()


def scenario_old_server(peer):
    c = peer.accept()
    c.read_frame()
    # a server of protocol version 3 answers in its own version
    c.raw(c.frame(0x00, error_body(0x000A, "Invalid or unsupported protocol version (4); highest supported version is 3"),
                  version=0x83, stream=0))
    c.closed_by_client()


SELECT_TOPICS = "SELECT * FROM topic;"


def malformed_replies(c):
    """Each entry answers one SELECT of the client with a broken reply; the client drops the
    connection after it, so each case starts with a new connection."""
    cols = [("id", opt(INT))]

    def truncated():
        body = rows_body(cols, [[ser(Int32Type, 1)]] * 3)
        c.raw(c.frame(0x08, body[:-6]))

    def huge_row_count():
        body = rows_body(cols, [])
        c.raw(c.frame(0x08, body[:-4] + struct.pack(">i", 0x7fffffff)))

    def wrong_cell_size():
        c.raw(c.frame(0x08, rows_body(cols, [[b"\x00\x01\x02"]])))

    def deep_type():
        t = opt(INT)
        for _ in range(100):
            t = option(LIST, t)
        c.raw(c.frame(0x08, rows_body([("id", t)], [])))

    def unknown_type():
        c.raw(c.frame(0x08, rows_body([("id", option(0x7777))], [])))

    def unknown_kind():
        c.raw(c.frame(0x08, struct.pack(">i", 99)))

    def bad_version():
        c.raw(c.frame(0x08, void_body(), version=0x85))

    def too_long():
        c.raw(struct.pack(">BBhBI", 0x84, 0, c.stream, 0x08, 0x7fffffff))

    def compressed():
        c.raw(c.frame(0x08, void_body(), flags=0x01))

    def closed_mid_frame():
        c.raw(c.frame(0x08, rows_body(cols, [[ser(Int32Type, 1)]]))[:12])
        c.sock.shutdown(socket.SHUT_RDWR)

    def silent():
        time.sleep(1.0)

    def wrong_opcode():
        c.raw(c.frame(0x02, b""))

    def truncated_error():
        c.raw(c.frame(0x00, struct.pack(">i", 0x2200) + b"\x00\x30abc"))

    return [truncated, huge_row_count, wrong_cell_size, deep_type, unknown_type, unknown_kind, bad_version,
            too_long, compressed, closed_mid_frame, silent, wrong_opcode, truncated_error]


def scenario_malformed(peer):
    c = peer.accept()
    c.startup()
    c.expect(QueryMessage("USE Agent_topic; ", LOCAL_ONE))
    c.reply(0x08, set_keyspace_body("agent_topic"))
    # closed by the server while idle: the client connects again before its next request
    c.sock.close()
    for index in range(len(malformed_replies(None))):
        c = peer.accept()
        c.startup()
        c.expect(QueryMessage("USE agent_topic", LOCAL_ONE))   # the keyspace in use, again
        c.reply(0x08, set_keyspace_body("agent_topic"))
        c.expect(QueryMessage(SELECT_TOPICS, LOCAL_ONE, fetch_size=PAGE))
        malformed_replies(c)[index]()
        try:
            c.sock.close()
        except OSError:
            pass
    # and a well-formed reply still reads
    c = peer.accept()
    c.startup()
    c.expect(QueryMessage("USE agent_topic", LOCAL_ONE))
    c.reply(0x08, set_keyspace_body("agent_topic"))
    c.expect(QueryMessage(SELECT_TOPICS, LOCAL_ONE, fetch_size=PAGE))
    c.reply(0x08, rows_body([("id", opt(TIMEUUID)), ("topic_name", opt(VARCHAR)), ("topic_type", opt(TINYINT))],
                            [topic_insert(TOPIC_ID, "temperature", 2)]))
    c.closed_by_client()


def scenario_topic_store(peer):
    """ombTopic --cassandra starting on a keyspace that holds one topic, then stopping."""
    c = peer.accept()
    c.startup()
    c.expect(QueryMessage("SELECT * FROM system_schema.keyspaces; ", LOCAL_ONE, fetch_size=PAGE))
    c.reply(0x08, rows_body([("keyspace_name", opt(VARCHAR))], [[ser(UTF8Type, "system")], [ser(UTF8Type, "topic_topic")]]))
    c.expect(QueryMessage("USE Topic_topic; ", LOCAL_ONE))
    c.reply(0x08, set_keyspace_body("topic_topic"))
    # the topic list, read at the start and again when the topics are applied, until the agent stops
    c.sock.settimeout(60)
    while True:
        try:
            c.expect(QueryMessage(SELECT_TOPICS, LOCAL_ONE, fetch_size=PAGE))
        except EOFError:
            return
        c.reply(0x08, rows_body([("id", opt(TIMEUUID)), ("topic_name", opt(VARCHAR)), ("topic_type", opt(TINYINT))],
                                [topic_insert(TOPIC_ID, "speed", 2)]))


def scenario_keyspaces_unreadable(peer):
    """ombTopic --cassandra on a cluster that refuses the list of its keyspaces."""
    c = peer.accept()
    c.startup()
    c.expect(QueryMessage("SELECT * FROM system_schema.keyspaces; ", LOCAL_ONE, fetch_size=PAGE))
    c.reply(0x00, error_body(0x2100, "User writer has no SELECT permission on <table system_schema.keyspaces>"))
    c.closed_by_client()


def scenario_each(peer):
    """Statements each on their own with several in flight: the peer reads a whole window before it
    answers, out of order, with a refusal and an outage among the answers; then it closes the
    connection in the middle of a window."""
    c = peer.accept()
    c.startup()
    c.expect(QueryMessage("USE Agent_topic; ", LOCAL_ONE))
    c.reply(0x08, set_keyspace_body("agent_topic"))
    insert = "INSERT INTO int (id_topic, id_record, value) VALUES (?, ?, ?);"
    c.expect(PrepareMessage(insert))
    c.reply(0x08, prepared_body(b"\xcc", [("id_topic", opt(TIMEUUID)), ("id_record", opt(TIMEUUID)),
                                         ("value", opt(INT))]))

    def window(values):
        streams = []
        for v in values:
            c.expect(ExecuteMessage(b"\xcc", [ser(TimeUUIDType, TOPIC_ID), ser(TimeUUIDType, RECORD_ID),
                                               ser(Int32Type, v)], LOCAL_ONE))
            streams.append(c.stream)
        return streams

    streams = window([1, 2, 3, 4])
    answers = [(0x08, void_body()), (0x00, error_body(0x1001, "Server is overloaded")),
               (0x00, error_body(0x2200, "Invalid value 3")), (0x08, void_body())]
    for stream, (opcode, body) in reversed(list(zip(streams, answers))):
        c.stream = stream
        c.reply(opcode, body)
    streams = window([5, 6])
    c.stream = streams[1]
    c.reply(0x08, void_body())
    c.stream = streams[0]
    c.reply(0x08, void_body())

    # the next window: one answer, then the connection is gone
    streams = window([7, 8, 9])
    c.stream = streams[0]
    c.reply(0x08, void_body())
    c.sock.close()


SCENARIOS = {
    "each": scenario_each,
    "topic_store": scenario_topic_store,
    "keyspaces_unreadable": scenario_keyspaces_unreadable,
    "session": scenario_session,
    "refused_login": scenario_refused_login,
    "login_required": scenario_login_required,
    "recorder_login": scenario_recorder_login,
    "old_server": scenario_old_server,
    "malformed": scenario_malformed,
}


def main():
    peer = Peer()
    try:
        SCENARIOS[sys.argv[1]](peer)
    except (Mismatch, EOFError, OSError) as e:
        print("peer: scenario %s failed: %s" % (sys.argv[1], e), file=sys.stderr, flush=True)
        return 1
    print("peer: scenario %s done" % sys.argv[1], flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
