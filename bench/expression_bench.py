#!/usr/bin/env python3
"""The expression benchmark's tree computed with Python's decimal module at 38
digits (halves away from zero), walked node by node as the framework walks its
trees, over the same records. expression_bench runs it in the same run and
compares the rates; it can also be run alone:

    python3 bench/expression_bench.py [evaluations] [distinct records]

Prints "<evaluations per second> <sum of all values> <evaluations per CPU second>".
"""
import math
import sys
import time
from datetime import datetime, timedelta
from decimal import Decimal, Context, ROUND_HALF_UP, setcontext

setcontext(Context(prec=38, rounding=ROUND_HALF_UP, Emin=-128 - 37, Emax=127 + 37))
REFERENCE = datetime(2001, 1, 1)


class KeyPath:
    def __init__(self, key): self.key = key
    def value(self, record): return record.get(self.key)


class Constant:
    def __init__(self, value): self.constant = value
    def value(self, record): return self.constant


class Binary:
    def __init__(self, operation, left, right): self.operation, self.left, self.right = operation, left, right
    def value(self, record):
        try:
            left, right = self.left.value(record), self.right.value(record)
            if left is None or right is None: return None
            return self.operation(Decimal(left), Decimal(right))
        except ArithmeticError:
            return None


class Unary:
    def __init__(self, operation, operand): self.operation, self.operand = operation, operand
    def value(self, record):
        value = self.operand.value(record)
        return None if value is None else self.operation(Decimal(value))


class Sum:
    def __init__(self, *terms): self.terms = terms
    def value(self, record):
        try:
            total = Decimal(0)
            for term in self.terms:
                value = term.value(record)
                if value is not None: total += value
            return total
        except ArithmeticError:
            return None


class DaysBetween:
    def __init__(self, left, right): self.left, self.right = left, right
    def value(self, record):
        try:
            left, right = self.left.value(record), self.right.value(record)
            if left is None or right is None: return None
            return Decimal(math.floor((right - left).total_seconds() / 86400.0))
        except (ArithmeticError, TypeError):
            return None


# price X quantity + sum(-discount, tax / 100, daysBetween(start, end), rate^ 2): 15 nodes.
TREE = Binary(lambda l, r: l + r,
              Binary(lambda l, r: l * r, KeyPath("price"), KeyPath("quantity")),
              Sum(Unary(lambda v: -v, KeyPath("discount")),
                  Binary(lambda l, r: l / r, KeyPath("tax"), Constant(Decimal(100))),
                  DaysBetween(KeyPath("start"), KeyPath("end")),
                  Unary(lambda v: v * v, KeyPath("rate"))))


def record(i):
    # The same values as expression_bench.cpp makes.
    start = REFERENCE + timedelta(days=i % 365)
    return {
        "price": Decimal(i % 997) + Decimal(i % 4) / 4,
        "quantity": Decimal(i % 13 + 1),
        "discount": Decimal(i % 50) / 10,
        "tax": Decimal(i % 21),
        "rate": Decimal(i % 7) / 4,
        "start": start,
        "end": start + timedelta(days=i % 30, hours=i % 24),
    }


def main():
    evaluations = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000
    distinct = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    records = [record(i) for i in range(distinct)]
    total = Decimal(0)
    begin, begin_cpu = time.perf_counter(), time.process_time()
    for n in range(evaluations):
        total += TREE.value(records[n % distinct])
    seconds, cpu = time.perf_counter() - begin, time.process_time() - begin_cpu
    print(f"{evaluations / seconds:.0f} {total} {evaluations / cpu:.0f}")


if __name__ == "__main__":
    main()
