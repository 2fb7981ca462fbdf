#!/usr/bin/env python3
"""Writes a synthetic transactions-service answer of about SIZE bytes (default
100 MB) to PATH, for whole-process timing of the JSON printer:
    bench/make_transactions_json.py /tmp/transactions.json [SIZE]
Records are compact, like the service's answers: ids, timestamps, decisions,
nested user/device/location objects, numbers, escapes and non-ASCII text."""
import random
import sys

NAMES = ["Ana Lima", "José Müller", "Zoë Brontë", "李雷", 'O\'Brien \\"Jack\\"', "Łukasz Żółć"]
CITIES = ["Zürich", "São Paulo", "Kraków", "東京", "Austin"]
MODELS = ["Pixel 8", "iPhone 15 Pro", "SM-S918B", "Desktop"]
DECISIONS = ["pass", "fail", "refer"]


def record(rng, n):
    r = rng.getrandbits(64)
    return (
        f'{{"id":"txn_{r:016x}","session_id":"sess_{r >> 32:08x}","project_id":"proj_42",'
        f'"created_at":"2024-{r % 12 + 1:02d}-{r % 28 + 1:02d}T{r % 24:02d}:{r % 60:02d}:'
        f'{(r >> 8) % 60:02d}.{r % 1000:03d}Z","decision":"{DECISIONS[r % 3]}",'
        f'"score":{(r % 10000) / 10000:.4f},"status_code":{422 if r % 5 == 0 else 200},'
        f'"flagged":{"true" if r % 7 == 0 else "false"},"attempts":{r % 4},'
        f'"user":{{"fullname":"{NAMES[r % 6]}","email":"user{r % 100000}@example.com"}},'
        f'"device":{{"model":"{MODELS[r % 4]}","os":"Android 14",'
        f'"user_agent":"Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 \\"KHTML\\"",'
        f'"ip":"10.{r % 256}.{(r >> 8) % 256}.{(r >> 16) % 256}"}},'
        f'"location":{{"city":"{CITIES[r % 5]}","country":"{"CH" if r % 2 else "BR"}",'
        f'"lat":{(r % 180000) / 1000 - 90:.5f},"lon":{(r % 360000) / 1000 - 180:.5f}}},'
        f'"checks":[{{"name":"liveness","result":"{DECISIONS[(r >> 3) % 3]}",'
        f'"confidence":{(r % 1000) / 1000:.3f}}},{{"name":"document","result":"pass",'
        f'"notes":"glare on \\u003cphoto\\u003e\\n"}}],"metadata":null}}'
    )


def main():
    path = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000_000
    rng = random.Random(42)
    parts = ['{"message":"ok","data":{"page":1,"page_size":0,"transactions":[']
    written = len(parts[0])
    count = 0
    while written < size:
        item = ("," if count else "") + record(rng, count)
        parts.append(item)
        written += len(item.encode())
        count += 1
    parts.append(f'],"total":{count}}}}}')
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main()
