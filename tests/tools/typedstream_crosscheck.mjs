// Dev-only cross-check, never run by CI and never shipped: reads the archives
// that ns::Archiver wrote into tests/fixtures/typedstream/ with an independent
// typedstream reader (the npm package node-typedstream) and compares what it
// finds with the values the archives were made from (sampleValues() in
// tests/platform/foundation/ArchiverTests.cpp).
//
//   mkdir -p /tmp/tscheck && cd /tmp/tscheck && npm install node-typedstream@1.4.1
//   NODE_PATH=/tmp/tscheck/node_modules node tests/tools/typedstream_crosscheck.mjs
//
// node-typedstream 1.4.1 has four faults that this script corrects before
// reading, none of which touches how the format is interpreted: it reads the
// four bytes after a -126 tag as two, it reads doubles in the byte order
// opposite to the archive's, it loses the name of a structure without nested
// structures ("{_NSPoint=ff}"), and its NSValue passes the C string of the
// value's type on as bytes where a string is expected.
import { createRequire } from 'module';
import fs from 'fs';
import path from 'path';
import assert from 'assert/strict';
import util from 'util';

const require = createRequire(path.join(process.env.NODE_PATH || '.', 'x.js'));
const { Unarchiver, TypedStreamReader } = require('node-typedstream');

const encodings = require('node-typedstream/dist/encodings');
encodings.parseStructEncoding = function (encoding) {
  const body = encoding.slice(1, -1);
  const equals = body.indexOf('=');
  const nested = body.indexOf('{');
  if (equals < 0 || (nested >= 0 && nested < equals)) return { name: undefined, fieldTypeEncodings: [...encodings.splitEncodings(body)] };
  return { name: body.slice(0, equals), fieldTypeEncodings: [...encodings.splitEncodings(body.slice(equals + 1))] };
};

const decodeValueOfType = Unarchiver.prototype.decodeValueOfType;
Unarchiver.prototype.decodeValueOfType = function (type) {
  return decodeValueOfType.call(this, Buffer.isBuffer(type) ? type.toString('ascii') : type);
};

TypedStreamReader.prototype.readDouble = function (head) {
  head = this.readHeadByte(head);
  if (head !== -125) return this.readInteger(true, head);
  const b = this.readExact(8);
  return this.byteOrder === 'LE' ? b.readDoubleLE() : b.readDoubleBE();
};

const tags = { int2: -127, int4: -126 };
TypedStreamReader.prototype.readInteger = function (signed, head) {
  head = this.readHeadByte(head);
  const littleEndian = this.byteOrder === 'LE';
  if (head < -128 || head > -111) return signed ? head : head & 0xff;
  if (head === tags.int2) {
    const b = this.readExact(2);
    return signed ? (littleEndian ? b.readInt16LE() : b.readInt16BE()) : (littleEndian ? b.readUInt16LE() : b.readUInt16BE());
  }
  if (head === tags.int4) {
    const b = this.readExact(4);
    return signed ? (littleEndian ? b.readInt32LE() : b.readInt32BE()) : (littleEndian ? b.readUInt32LE() : b.readUInt32BE());
  }
  throw new Error(`tag ${head} where an integer was expected`);
};

// The reader's objects carry their archived class; turn them into plain values.
function plain(value) {
  if (value === null || value === undefined || typeof value !== 'object') return value;
  if (Buffer.isBuffer(value)) return [...value];
  if (Array.isArray(value)) return value.map(plain);
  if ('string' in value) return value.string;
  if ('elements' in value) return plain(value.elements);
  if ('contents' in value) return Object.fromEntries([...value.contents].map(([k, v]) => [plain(k), plain(v)]));
  if ('data' in value) return plain(value.data);
  if ('absoluteReferenceDateOffset' in value) return { date: value.absoluteReferenceDateOffset };
  if ('typeEncoding' in value) return { type: value.typeEncoding.toString('ascii'), value: plain(value.value) };
  if ('fields' in value) return plain(value.fields);
  throw new Error(`unexpected ${value.constructor?.name}`);
}

// DUMP=file shows how the independent reader sees any archive.
if (process.env.DUMP) {
  console.log(util.inspect(Unarchiver.open(fs.readFileSync(process.env.DUMP)).decodeSingleRoot(), { depth: 8 }));
  process.exit(0);
}
const folder = path.join(path.dirname(new URL(import.meta.url).pathname), '..', 'fixtures', 'typedstream');
for (const file of ['values-le.typedstream', 'values-be.typedstream']) {
  const unarchiver = Unarchiver.open(fs.readFileSync(path.join(folder, file)));
  const root = unarchiver.decodeSingleRoot();
  const values = plain(root);
  console.log(file, JSON.stringify(values));
  assert.equal(root.constructor.name, 'NSMutableDictionary');
  assert.deepEqual(root.contents.get([...root.contents.keys()][0]).constructor.name, 'NSMutableArray');
  assert.deepEqual(values.array.length, 4);
  assert.deepEqual(values.array.slice(0, 2), ['café 🎵', 'mutable']);
  assert.deepEqual(values.array[2], [0, 1, 0x84, 0x85, 0x86, 255]);
  assert.deepEqual(values.array[3], []);
  assert.deepEqual(values.set, ['x', { type: 'i', value: 7 }]);
  assert.deepEqual(values.bool, { type: 'c', value: 1 });
  assert.deepEqual(values['tag-like'], { type: 'i', value: -110 });
  assert.deepEqual(values.int32, { type: 'i', value: -40000 });
  assert.deepEqual(values.uint32, { type: 'I', value: 4000000000 });
  assert.deepEqual(values.int64, { type: 'd', value: 5000000000 });
  assert.equal(values.float.type, 'f');
  assert.ok(Math.abs(values.float.value - 0.1) < 1e-7);
  assert.deepEqual(values.double, { type: 'd', value: -2.5e300 });
  assert.deepEqual(values['integral double'], { type: 'd', value: 12 });
  assert.deepEqual(values.point, { type: '{_NSPoint=ff}', value: [1.5, -2] });
  assert.deepEqual(values.size, { type: '{_NSSize=ff}', value: [3, 4.25] });
  assert.deepEqual(values.rect, { type: '{_NSRect={_NSPoint=ff}{_NSSize=ff}}', value: [[1, 2], [3.5, 4]] });
  assert.deepEqual(values.range, { type: '{_NSRange=II}', value: [5, 70000] });
  assert.deepEqual(values.empty, {});
  assert.deepEqual(values.date, { date: -86400.25 });
  assert.equal(root.contents.get([...root.contents.keys()][15]).constructor.name, 'NSDate');
  console.log(file, 'matches');
}

// Objects and classes met twice come back as the same objects, so both sides number the object table alike.
{
  const list = Unarchiver.open(fs.readFileSync(path.join(folder, 'references-le.typedstream'))).decodeSingleRoot();
  const [first, second, name, again] = list.elements;
  assert.equal(first, again);
  assert.equal(first.contents[1].value, name);
  assert.equal(second.contents[1].value, name);
  assert.equal(first.clazz, second.clazz);
  assert.deepEqual([first.clazz.name, first.clazz.version, first.clazz.superclass.name], ['TSKeyword', 3, 'NSObject']);
  assert.deepEqual(first.contents.map((group) => [group.encoding, group.encoding === '@' ? group.value.string : group.value]),
    [['i', 300], ['@', 'name'], ['I', 70000]]);
  assert.deepEqual(second.contents.map((group) => group.value).filter((v) => typeof v === 'number'), [-1, 0]);
  console.log('references-le.typedstream matches');
}
