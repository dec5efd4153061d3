// The worker that deflates the DOCX and the ODT for the module's worker
// (loader_worker.js), beside the module's further work on the same run:
// {id, archive} in (an archive of stored entries, as the module writes
// it), {id, archive} out, deflated (zip.js). An archive it cannot deflate
// goes back as it came.
'use strict';

importScripts('zip.js');

self.onmessage = async (event) => {
  const {id, archive} = event.data;
  let out = archive;
  try {
    out = await self.glossaZip.deflateArchive(archive);
  } catch (e) {
    out = archive;
  }
  self.postMessage({id, archive: out}, [out.buffer]);
};
