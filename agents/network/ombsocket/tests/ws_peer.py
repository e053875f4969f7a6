#!/usr/bin/python3
"""A WebSocket peer for the socket bridge's tests (python3-websockets), driven line by line.

    ws_peer.py serve HOST PORT [CERT KEY]   a server on HOST:PORT (PORT 0: the system's choice)
    ws_peer.py connect URL [CAFILE]     a client (CAFILE: the authority to trust for wss://)

Reports on standard output: "LISTENING <port>", "CONNECTED <count>", "DISCONNECTED <count>",
"RECV <kind> <length> <hex>" (kind text or binary; beyond 4,096 bytes "sha256:<digest>" in place of
the bytes), "FAILED <reason>".
Commands on standard input (hexadecimal payloads):
    send <hex>             one text message (the bytes as UTF-8) to every peer
    sendbin <hex>          one binary message
    sendfrag <hex> <hex>.. one text message in several fragments
    repeat <count> <text>  <count> text messages "<text><index>"
    sendsize <count>       one text message of <count> letters
    cut <hex>              the first half of a text frame announced whole, then the connection ends
    close                  closes every connection
    exit
"""
import asyncio
import hashlib
import ssl
import struct
import sys

import websockets

peers = set()


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


async def receive(ws):
    peers.add(ws)
    say("CONNECTED %d" % len(peers))
    try:
        async for message in ws:
            data = message.encode() if isinstance(message, str) else message
            kind = "text" if isinstance(message, str) else "binary"
            shown = data.hex() if len(data) <= 4096 else "sha256:" + hashlib.sha256(data).hexdigest()
            say("RECV %s %d %s" % (kind, len(data), shown))
    except websockets.ConnectionClosed:
        pass
    finally:
        peers.discard(ws)
        say("DISCONNECTED %d" % len(peers))


async def command(line):
    words = line.split()
    if not words:
        return True
    verb, args = words[0], words[1:]
    if verb == "exit":
        return False
    for ws in list(peers):
        try:
            if verb == "send":
                await ws.send(bytes.fromhex(args[0] if args else "").decode())
            elif verb == "sendbin":
                await ws.send(bytes.fromhex(args[0] if args else ""))
            elif verb == "sendfrag":
                await ws.send([bytes.fromhex(a).decode() for a in args])
            elif verb == "repeat":
                for i in range(int(args[0])):
                    await ws.send("%s%d" % (args[1], i))
            elif verb == "sendsize":
                await ws.send("".join(chr(97 + i % 26) for i in range(int(args[0]))))
            elif verb == "cut":
                payload = bytes.fromhex(args[0])
                mask = b"\x01\x02\x03\x04"
                header = bytes([0x81]) + encode_length(len(payload), ws.is_client)
                if ws.is_client:
                    header += mask
                    payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
                ws.transport.write(header + payload[: len(payload) // 2])
                await asyncio.sleep(0.2)
                ws.transport.abort()
            elif verb == "close":
                await ws.close()
        except websockets.ConnectionClosed:
            pass
    say("DONE %s" % verb)
    return True


def encode_length(length, masked):
    bit = 0x80 if masked else 0
    if length < 126:
        return bytes([bit | length])
    if length < 65536:
        return bytes([bit | 126]) + struct.pack("!H", length)
    return bytes([bit | 127]) + struct.pack("!Q", length)


async def commands():
    loop = asyncio.get_running_loop()
    reader = asyncio.StreamReader(limit=1 << 26)
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    while True:
        line = await reader.readline()
        if not line or not await command(line.decode()):
            return


async def serve(host, port, cert, key):
    context = None
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
    async with websockets.serve(receive, host, port, ssl=context, max_size=None) as server:
        say("LISTENING %d" % server.sockets[0].getsockname()[1])
        await commands()


async def connect(url, cafile):
    context = ssl.create_default_context(cafile=cafile) if url.startswith("wss:") else None
    try:
        ws = await websockets.connect(url, ssl=context, max_size=None)
    except Exception as error:  # the report is the test's evidence
        say("FAILED %s" % error)
        return
    task = asyncio.ensure_future(receive(ws))
    await commands()
    await ws.close()
    await task


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "serve":
        cert, key = sys.argv[4:6] if len(sys.argv) >= 6 else (None, None)
        asyncio.run(serve(sys.argv[2], int(sys.argv[3]), cert, key))
    elif len(sys.argv) >= 3 and sys.argv[1] == "connect":
        asyncio.run(connect(sys.argv[2], sys.argv[3] if len(sys.argv) >= 4 else None))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
