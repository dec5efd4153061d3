#include "render/pdf_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <system_error>
#include <vector>

// The ELF header of the program itself, which the linker puts at its start.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace glossa::render {
namespace fs = std::filesystem;
namespace {

// Reads `size` bytes at `offset` of `fd` into `out`; false when the file has
// fewer.
bool ReadAt(int fd, std::uint64_t offset, std::size_t size, void* out) {
  auto* bytes = static_cast<char*>(out);
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Whether [offset, offset + size) lies inside a file of `file_size` bytes.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t file_size) {
  return offset <= file_size && size <= file_size - offset;
}

// Why the module file at `path` must not be given to dlopen, or "" when it
// may: it must be an ELF shared object of the program's own class, byte
// order and machine, whose program and section headers and every part the
// program headers map (PT_LOAD, PT_DYNAMIC) lie inside the file. dlopen maps the parts as the
// headers say; a part past the file's end is mapped all the same and kills
// the process with SIGBUS when it is touched.
std::string WhyNotLoadable(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string("it cannot be opened: ") + std::strerror(errno);
  std::string why;
  struct stat st {};
  ElfW(Ehdr) header{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "it is no regular file";
  } else if (!ReadAt(fd, 0, sizeof header, &header) ||
             std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    why = "it is no ELF file";
  } else if (header.e_ident[EI_CLASS] != __ehdr_start.e_ident[EI_CLASS] ||
             header.e_ident[EI_DATA] != __ehdr_start.e_ident[EI_DATA] ||
             header.e_machine != __ehdr_start.e_machine || header.e_type != ET_DYN) {
    why = "it is no shared object for this machine";
  } else {
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::vector<ElfW(Phdr)> parts(header.e_phnum);
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || parts.empty() ||
        !Inside(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)), size) ||
        !ReadAt(fd, header.e_phoff, parts.size() * sizeof(ElfW(Phdr)), parts.data())) {
      why = "its program headers lie past its end (" + std::to_string(size) + " bytes)";
    }
    // Section headers come last: a file shorter than they reach was cut.
    const std::uint64_t sections = std::uint64_t{header.e_shnum} * header.e_shentsize;
    if (why.empty() && header.e_shoff != 0 && !Inside(header.e_shoff, sections, size)) {
      why = "it is cut short: " + std::to_string(size) +
            " bytes, where its section headers reach " + std::to_string(header.e_shoff + sections);
    }
    for (const ElfW(Phdr) & part : parts) {
      if (!why.empty()) break;
      if ((part.p_type == PT_LOAD || part.p_type == PT_DYNAMIC) &&
          !Inside(part.p_offset, part.p_filesz, size)) {
        why = "it is cut short: " + std::to_string(size) + " bytes, where its parts reach " +
              std::to_string(part.p_offset + part.p_filesz);
      }
    }
  }
  ::close(fd);
  return why;
}

}  // namespace

std::vector<fs::path> PdfModuleCandidates(const fs::path& program_dir) {
  return {program_dir / kPdfModuleFile,
          program_dir.parent_path() / GLOSSA_MODULE_DIR / kPdfModuleFile};
}

Result<PdfModule> PdfModule::Load(const fs::path& program_dir) {
  const std::vector<fs::path> candidates = PdfModuleCandidates(program_dir);
  for (const fs::path& path : candidates) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    if (const std::string why = WhyNotLoadable(path); !why.empty()) {
      return Status::InvalidData("the PDF export " + path.string() + " is damaged: " + why);
    }
    // Kept loaded to the end of the process: Qt's libraries are not made to
    // be unloaded.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = ::dlerror();
      return Status::InvalidData("cannot load the PDF export " + path.string() + ": " +
                                 (why != nullptr ? why : "unknown error"));
    }
    // Its version first: no code of a module of another version is run.
    const auto* version = static_cast<const int*>(::dlsym(handle, kPdfModuleVersionSymbol));
    if (version == nullptr || *version != kPdfModuleVersion) {
      return Status::InvalidData(path.string() + " is not the PDF export of this version");
    }
    using Entry = const PdfModuleTable* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, kPdfModuleEntry));
    const PdfModuleTable* table = entry != nullptr ? entry() : nullptr;
    if (table == nullptr || table->version != kPdfModuleVersion) {
      return Status::InvalidData(path.string() + " is not the PDF export of this version");
    }
    return PdfModule(table, table->open_gui());
  }
  return Status::InvalidData("the PDF export is not installed: no " + candidates.front().string() +
                             " nor " + candidates.back().lexically_normal().string());
}

PdfModule::PdfModule(PdfModule&& other) noexcept : table_(other.table_), gui_(other.gui_) {
  // Cleared so that the source's destructor does not close the application this object now holds.
  other.gui_ = nullptr;
  other.table_ = nullptr;
}

PdfModule::~PdfModule() {
  if (table_ != nullptr && gui_ != nullptr) table_->close_gui(gui_);
}

Result<std::string> PdfModule::PagesAsPdf(const std::vector<CellPages>& documents,
                                          std::string_view title) const {
  return table_->pages_as_pdf(documents, title);
}

}  // namespace glossa::render
