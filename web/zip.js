// ZIP archives, deflated with the browser's CompressionStream
// ("deflate-raw"), with the CRC-32, sizes and names the format's local
// headers and central directory carry (UTF-8 names, flag bit 11): the
// archive of a series of documents, for one download, and the DOCX and ODT
// exports, which the module writes with their entries stored (Debian has no
// zlib for WebAssembly), deflated here entry by entry. Files stay below
// 4 GiB, as a template's documents are, so no ZIP64 record is needed.
'use strict';

(function () {
  const CRC_TABLE = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes) {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  async function deflated(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The archive of `files` ([{name, bytes, crc, stored}]) as a Blob: each
  // deflated unless `stored`, `crc` its CRC-32 where it is known.
  async function zipFiles(files) {
    const encoder = new TextEncoder();
    const parts = [];
    const central = [];
    let offset = 0;
    for (const file of files) {
      const name = encoder.encode(file.name);
      const method = file.stored ? 0 : 8;
      const data = file.stored ? file.bytes : await deflated(file.bytes);
      const crc = file.crc === undefined ? crc32(file.bytes) : file.crc;
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 20, true);       // version needed: deflate
      local.setUint16(6, 0x0800, true);   // UTF-8 names
      local.setUint16(8, method, true);   // deflate, or stored
      local.setUint16(10, 0, true);       // time
      local.setUint16(12, 0x21, true);    // date: 1980-01-01
      local.setUint32(14, crc, true);
      local.setUint32(18, data.length, true);
      local.setUint32(22, file.bytes.length, true);
      local.setUint16(26, name.length, true);
      local.setUint16(28, 0, true);
      parts.push(local.buffer, name, data);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true);
      entry.setUint16(4, 20, true);
      entry.setUint16(6, 20, true);
      entry.setUint16(8, 0x0800, true);
      entry.setUint16(10, method, true);
      entry.setUint16(12, 0, true);
      entry.setUint16(14, 0x21, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, data.length, true);
      entry.setUint32(24, file.bytes.length, true);
      entry.setUint16(28, name.length, true);
      entry.setUint32(42, offset, true);
      central.push(entry.buffer, name);
      offset += 30 + name.length + data.length;
    }
    const centralSize = central.reduce((n, part) => n + part.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, end.buffer], {type: 'application/zip'});
  }

  // The entries of an archive whose entries are all stored, as the module
  // writes them ([{name, bytes, crc}], the bytes views into `archive`), read
  // by their local headers; null for anything else.
  function storedEntries(archive) {
    const view = new DataView(archive.buffer, archive.byteOffset, archive.byteLength);
    const decoder = new TextDecoder();
    const entries = [];
    let at = 0;
    while (at + 30 <= archive.length && view.getUint32(at, true) === 0x04034b50) {
      const method = view.getUint16(at + 8, true);
      const size = view.getUint32(at + 18, true);
      const nameLength = view.getUint16(at + 26, true);
      const data = at + 30 + nameLength + view.getUint16(at + 28, true);
      if (method !== 0 || size !== view.getUint32(at + 22, true) || data + size > archive.length) {
        return null;
      }
      entries.push({name: decoder.decode(archive.subarray(at + 30, at + 30 + nameLength)),
        bytes: archive.subarray(data, data + size), crc: view.getUint32(at + 14, true)});
      at = data + size;
    }
    return entries.length > 0 ? entries : null;
  }

  // The archive `archive` (a DOCX or an ODT the module wrote, every entry
  // stored) with its entries deflated, in the same order and with the same
  // CRCs; an ODF package's `mimetype`, which must come first and stored,
  // stays stored. An archive that is not such is given back as it is.
  async function deflateArchive(archive) {
    const entries = storedEntries(archive);
    if (!entries) return archive;
    for (let i = 0; i < entries.length; i++) {
      entries[i].stored = i === 0 && entries[i].name === 'mimetype';
    }
    return new Uint8Array(await (await zipFiles(entries)).arrayBuffer());
  }

  self.glossaZip = {zipFiles, deflateArchive, crc32};
})();
