#!/usr/bin/python3
"""A WebSocket client for the proxy's tests (python3-websockets), driven line by line.

    ws_client.py URL [TOKEN]    connects (with "Authorization: Bearer TOKEN" when given)

Reports on standard output: "CONNECTED", "REFUSED <reason>", "RECV text <message>",
"RECV binary <message>" (binary messages shown as UTF-8), "CLOSED".
Commands on standard input:
    send <text>                one text message
    sendfrag <count> <text>    one text message in <count> fragments
    exit
"""
import asyncio
import sys

import websockets


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


async def receive(ws):
    try:
        async for message in ws:
            if isinstance(message, bytes):
                say("RECV binary " + message.decode("utf-8", "replace"))
            else:
                say("RECV text " + message)
    except websockets.ConnectionClosed:
        pass
    say("CLOSED")


async def main():
    url = sys.argv[1]
    headers = {"Authorization": "Bearer " + sys.argv[2]} if len(sys.argv) > 2 else {}
    try:
        ws = await websockets.connect(url, extra_headers=headers, max_size=None)
    except Exception as error:  # refused handshake or no server
        say("REFUSED " + str(error).replace("\n", " "))
        return
    say("CONNECTED")
    reader = asyncio.ensure_future(receive(ws))
    loop = asyncio.get_running_loop()
    while True:
        line = await loop.run_in_executor(None, sys.stdin.readline)
        if not line or line.strip() == "exit":
            break
        command, _, rest = line.rstrip("\n").partition(" ")
        if command == "send":
            await ws.send(rest)
        elif command == "sendfrag":
            count, _, text = rest.partition(" ")
            size = max(1, len(text) // int(count))
            await ws.send([text[i:i + size] for i in range(0, len(text), size)])
        say("DONE " + command)
    await ws.close()
    await reader


asyncio.run(main())
