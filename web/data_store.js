// The store in the browser's IndexedDB of the data the page's worker has
// fetched and of the compiled scripts, each under a key that names its
// content (the SHA-256 of the file, and for a compiled script the module's
// hash too). Where IndexedDB cannot be opened (a private window of
// some browsers) every read finds nothing and every write is dropped: the
// page then fetches again on each visit and still works.
'use strict';

(function () {
  const DB_NAME = 'glossa';
  const STORE = 'files';
  let opened = null;

  function open() {
    if (!opened) {
      opened = new Promise((resolve) => {
        if (!self.indexedDB) { resolve(null); return; }
        let request;
        try {
          request = indexedDB.open(DB_NAME, 1);
        } catch (e) {
          resolve(null);
          return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore(STORE);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve(null);
        request.onblocked = () => resolve(null);
      });
    }
    return opened;
  }

  // Runs `work(store)` in one transaction; resolves with the request's
  // result, or `fallback` where there is no store or it fails.
  async function transact(mode, work, fallback) {
    const db = await open();
    if (!db) return fallback;
    return new Promise((resolve) => {
      let request;
      try {
        const tx = db.transaction(STORE, mode);
        request = work(tx.objectStore(STORE));
        tx.oncomplete = () => resolve(request ? request.result : undefined);
        tx.onerror = tx.onabort = () => resolve(fallback);
      } catch (e) {
        resolve(fallback);
      }
    });
  }

  self.glossaStore = {
    get: (key) => transact('readonly', (s) => s.get(key), undefined),
    // Resolves true when the value was kept.
    put: async (key, value) =>
      (await transact('readwrite', (s) => { s.put(value, key); return null; }, false)) !== false,
    remove: (key) => transact('readwrite', (s) => { s.delete(key); return null; }, undefined),
    keys: async () => (await transact('readonly', (s) => s.getAllKeys(), [])) || [],
  };
})();
