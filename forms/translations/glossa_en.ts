<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>glossa::AboutWindow</name>
    <message>
        <source>关于...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Glossa 汉字注音排版系统</source>
        <translation>Glossa Chinese Pinyin Typesetting System</translation>
    </message>
    <message>
        <source>版本V%1 </source>
        <translation>Version %1 </translation>
    </message>
    <message>
        <source>版权所有 © Glossa 开发组</source>
        <translation>Copyright © the Glossa developers</translation>
    </message>
    <message>
        <source>本程序受著作权法保护。请只在法律允许的范围内使用本程序及其生成的文档，并尊重所处理文本的著作权。</source>
        <translation>This program is protected by copyright law. Use the program and the documents it makes only as the law allows, and respect the copyright of the texts you process.</translation>
    </message>
    <message>
        <source>确 定(&amp;Y)</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>glossa::DataFileChooser</name>
    <message>
        <source>其他文件...</source>
        <translation>Other file...</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose a file</translation>
    </message>
    <message>
        <source>使用的文件：</source>
        <translation>File in use: </translation>
    </message>
    <message>
        <source>（找不到这个文件）</source>
        <translation> (this file cannot be found)</translation>
    </message>
    <message>
        <source>（您的副本）</source>
        <translation> (your copy)</translation>
    </message>
    <message>
        <source>现代文章：“一”“不”按实际读音标变调（默认）</source>
        <translation>Modern texts: 一 and 不 marked with their tone changes as read (default)</translation>
    </message>
    <message>
        <source>“一”“不”一律标本调</source>
        <translation>一 and 不 always in their citation tones</translation>
    </message>
    <message>
        <source>古诗文：文读音，实词不标轻声</source>
        <translation>Classical poetry: literary readings, no neutral tone on content words</translation>
    </message>
    <message>
        <source>紧凑：16 磅宋体，每行 21 字，A4 四页（默认）</source>
        <translation>Compact: 16 pt Song, 21 characters a row, four A4 pages (default)</translation>
    </message>
    <message>
        <source>大字：28 磅楷体，每行 12 字，供低年级学生</source>
        <translation>Large print: 28 pt Kai, 12 characters a row, for early readers</translation>
    </message>
</context>
<context>
    <name>glossa::FolderChooser</name>
    <message>
        <source>确 定(&amp;Y)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取 消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>查找目录</source>
        <translation>Choose Folder</translation>
    </message>
</context>
<context>
    <name>glossa::HelpWindow</name>
    <message>
        <source>使用帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关  闭(C)</source>
        <translation>Close (C)</translation>
    </message>
    <message>
        <source>帮助文件无法打开：%1</source>
        <translation>The help file cannot be opened: %1</translation>
    </message>
</context>
<context>
    <name>glossa::KnownCharactersDialog</name>
    <message>
        <source>确 定(&amp;Y)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取 消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>熟字表</source>
        <translation>Known characters</translation>
    </message>
    <message>
        <source>学生已经认识的字：打开“只给生字注音”后，这些字只排字、不注拼音（多音字照样注音）。每行写一个或几个汉字，可用空格、顿号或逗号隔开，“#”后面是注释。</source>
        <translation>The characters the pupils know: with “Pinyin only on new characters” on, they are set without their pinyin (polyphones keep it). Write one or more Chinese characters a line, apart or separated by spaces, 、 or commas; “#” starts a comment.</translation>
    </message>
    <message>
        <source>保存在：</source>
        <translation>Saved in: </translation>
    </message>
    <message>
        <source>熟字表无法读取：</source>
        <translation>The list of known characters cannot be read: </translation>
    </message>
    <message>
        <source>熟字表有误，没有保存。</source>
        <translation>The list has an error; it was not saved.</translation>
    </message>
    <message>
        <source>熟字表太长，没有保存。</source>
        <translation>The list is too long; it was not saved.</translation>
    </message>
    <message>
        <source>找不到保存熟字表的用户数据文件夹（没有主目录），熟字表没有保存。</source>
        <translation>There is no user data folder to keep the list in (no home folder); the list was not saved.</translation>
    </message>
    <message>
        <source>熟字表无法保存：</source>
        <translation>The list cannot be saved: </translation>
    </message>
    <message>
        <source>，没有保存。</source>
        <translation>; the list was not saved.</translation>
    </message>
</context>
<context>
    <name>glossa::MainWindow</name>
    <message>
        <source>
……</source>
        <translation>
...</translation>
    </message>
    <message>
        <source>
%1（%2 字）</source>
        <translation>
%1 (characters: %2)</translation>
    </message>
    <message>
        <source>
已写入的前 %1 个文档：</source>
        <translation>
Documents written before the failure (%1):</translation>
    </message>
    <message>
        <source>Glossa 汉字注音排版系统 V%1 — PageMaker 版（PC/Mac）</source>
        <translation>Glossa Chinese Pinyin Typesetting System V%1 — PageMaker Edition (PC/Mac)</translation>
    </message>
    <message>
        <source>打开文件...</source>
        <translation>Open File...</translation>
    </message>
    <message>
        <source>另存为...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>设置...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>字体(&amp;O)</source>
        <translation>F&amp;ont</translation>
    </message>
    <message>
        <source>注音(&amp;T)</source>
        <translation>Anno&amp;tate</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>退出系统</source>
        <translation>Exit Glossa</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open a text file</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>Save the document as</translation>
    </message>
    <message>
        <source>注音</source>
        <translation>Annotate</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>文本框里的文字还没有注音，也没有保存成文档；退出后它们就丢失了。
仍要退出吗？</source>
        <translation>The text in the box has not been annotated or saved as a document; it is lost when you exit.
Exit all the same?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>文本和 RTF 文件(*.txt *.rtf)|*.txt;*.rtf|文本文件(*.txt)|*.txt|RTF 文件(*.rtf)|*.rtf|所有文件(*)|*</source>
        <translation>Text and RTF files(*.txt *.rtf)|*.txt;*.rtf|Text files(*.txt)|*.txt|RTF files(*.rtf)|*.rtf|All files(*)|*</translation>
    </message>
    <message>
        <source>文本框里的文字还没有注音，也没有保存成文档；打开“%1”会替换它们。
仍要打开吗？</source>
        <translation>The text in the box has not been annotated or saved as a document; opening “%1” replaces it.
Open all the same?</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>打开文件失败：</source>
        <translation>The file could not be opened: </translation>
    </message>
    <message>
        <source>文本框是空的，没有可保存的文档。请先输入或打开要注音的文字。</source>
        <translation>The box is empty: there is no document to save. Type or open the text to annotate first.</translation>
    </message>
    <message>
        <source>PageMaker 文件(*.pm6)|*.pm6</source>
        <translation>PageMaker files(*.pm6)|*.pm6</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>另存为失败：</source>
        <translation>Save As failed: </translation>
    </message>
    <message>
        <source>文档已另存为</source>
        <translation>The document was saved as </translation>
    </message>
    <message>
        <source>文档已另存为 %1 个文档：</source>
        <translation>The text was saved as %1 documents:</translation>
    </message>
    <message>
        <source>注音完成。文字排成 %1 个文档，保存在：</source>
        <translation>Annotation finished. The text was set in %1 documents, saved as:</translation>
    </message>
    <message>
        <source>
预览显示前 %1 个文档。</source>
        <translation>
The preview shows the first %1 documents.</translation>
    </message>
    <message>
        <source>注音失败：</source>
        <translation>Annotation failed: </translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>没有找到可以打开网址的浏览器。请在浏览器里打开：</source>
        <translation>No browser was found to open the address. Open it in a browser: </translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>
先前一次注音留下的 %1 个后续文档已删除（%2 等）。</source>
        <translation>
Further documents left by an earlier run, removed: %1 (%2, ...).</translation>
    </message>
    <message>
        <source>版式...</source>
        <translation>Page design...</translation>
    </message>
    <message>
        <source>注音失败：版式的模板无法生成。请在“文件 → 版式...”里重新设定版式，或者选“不用版式，按模板排”。
</source>
        <translation>Annotating failed: the page design’s template cannot be made. Set the design again in File → Page design..., or choose “No design: use the template”.
</translation>
    </message>
    <message>
        <source>注音失败：熟字表有误。请在“设置 → 熟字表...”里改正，或者关掉“只给生字注音”。
</source>
        <translation>Annotating failed: the list of known characters has an error. Correct it in Settings → Known characters..., or turn off “Pinyin only on new characters”.
</translation>
    </message>
    <message>
        <source>保存文本...</source>
        <translation>Save Text...</translation>
    </message>
    <message>
        <source>文本框是空的，没有可保存的文字。</source>
        <translation>The box is empty: there is no text to save.</translation>
    </message>
    <message>
        <source>文本文件(*.txt)|*.txt</source>
        <translation>Text files(*.txt)|*.txt</translation>
    </message>
    <message>
        <source>保存文本</source>
        <translation>Save Text</translation>
    </message>
    <message>
        <source>保存文本失败：</source>
        <translation>Saving the text failed: </translation>
    </message>
    <message>
        <source>文本已保存为 UTF-8 文本文件：</source>
        <translation>The text was saved as a UTF-8 text file: </translation>
    </message>
    <message>
        <source>%1 — Glossa</source>
        <translation>%1 — Glossa</translation>
    </message>
    <message>
        <source>我的词语...</source>
        <translation>My Words...</translation>
    </message>
    <message>
        <source>
先前一次注音留下的后续文档无法删除，请手工删除：</source>
        <translation>
A further document left by an earlier run cannot be removed; remove it by hand: </translation>
    </message>
    <message>
        <source>注音完成。文件保存在：</source>
        <translation>Annotation finished. The document was saved as:</translation>
    </message>
    <message>
        <source>%1 个字连同拼音排入了文档</source>
        <translation>Characters set in the documents with their pinyin: %1</translation>
    </message>
    <message>
        <source>，另有 %1 个熟字不注拼音</source>
        <translation>; known characters left without pinyin: %1</translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
    </message>
    <message>
        <source>%1 个其他字符（字母、数字、标点等）排入了文档，没有拼音。</source>
        <translation>Other characters (letters, digits, marks) set in the documents, without pinyin: %1.</translation>
    </message>
</context>
<context>
    <name>glossa::MessageBox</name>
    <message>
        <source>系统提示</source>
        <translation>System Message</translation>
    </message>
</context>
<context>
    <name>glossa::PageDesignDialog</name>
    <message>
        <source>自动</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>纵向</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>横向</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>无格子</source>
        <translation>No grid</translation>
    </message>
    <message>
        <source>田字格</source>
        <translation>Tian grid (田字格)</translation>
    </message>
    <message>
        <source>米字格</source>
        <translation>Mi grid (米字格)</translation>
    </message>
    <message>
        <source>拼音写在四线三格上</source>
        <translation>Pinyin on four lines (四线三格)</translation>
    </message>
    <message>
        <source>宋体</source>
        <translation>Song</translation>
    </message>
    <message>
        <source>楷体</source>
        <translation>Kai</translation>
    </message>
    <message>
        <source>黑体</source>
        <translation>Hei</translation>
    </message>
    <message>
        <source>标调号（zhōng）</source>
        <translation>Tone marks (zhōng)</translation>
    </message>
    <message>
        <source>标数字（zhong1）</source>
        <translation>Tone numbers (zhong1)</translation>
    </message>
    <message>
        <source>不标声调（zhong）</source>
        <translation>No tones (zhong)</translation>
    </message>
    <message>
        <source>确 定(&amp;Y)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>不用版式，按模板排</source>
        <translation>No design: use the template</translation>
    </message>
    <message>
        <source>取 消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>版式</source>
        <translation>Page design</translation>
    </message>
    <message>
        <source>（自定）</source>
        <translation>(your own)</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>纸张</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>纸张大小：</source>
        <translation>Paper size:</translation>
    </message>
    <message>
        <source>方向：</source>
        <translation>Orientation:</translation>
    </message>
    <message>
        <source>页边距（毫米）：</source>
        <translation>Margins (mm):</translation>
    </message>
    <message>
        <source>字和拼音</source>
        <translation>Characters and pinyin</translation>
    </message>
    <message>
        <source>字号（磅）：</source>
        <translation>Character size (pt):</translation>
    </message>
    <message>
        <source>拼音字号（磅）：</source>
        <translation>Pinyin size (pt):</translation>
    </message>
    <message>
        <source>拼音和字的间距（磅）：</source>
        <translation>Gap above the character (pt):</translation>
    </message>
    <message>
        <source>每行字数：</source>
        <translation>Characters a row:</translation>
    </message>
    <message>
        <source>每页行数：</source>
        <translation>Rows a page:</translation>
    </message>
    <message>
        <source>格子：</source>
        <translation>Cells:</translation>
    </message>
    <message>
        <source>字体：</source>
        <translation>Face:</translation>
    </message>
    <message>
        <source>声调：</source>
        <translation>Tones:</translation>
    </message>
    <message>
        <source>页边距、每行字数和每页行数填“自动”或留空，按纸张和字号排满；页边距可填一个数，或上 右 下 左四个数。</source>
        <translation>Margins, characters a row and rows a page: “auto” or empty fills the paper at the sizes chosen; the margins may be one number, or four: top right bottom left.</translation>
    </message>
    <message>
        <source>从这个版式开始：</source>
        <translation>Start from:</translation>
    </message>
    <message>
        <source>纸张大小</source>
        <translation>Paper size</translation>
    </message>
    <message>
        <source>方向</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>页边距</source>
        <translation>Margins</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>Character size</translation>
    </message>
    <message>
        <source>拼音字号</source>
        <translation>Pinyin size</translation>
    </message>
    <message>
        <source>拼音和字的间距</source>
        <translation>Gap above the character</translation>
    </message>
    <message>
        <source>每行字数</source>
        <translation>Characters a row</translation>
    </message>
    <message>
        <source>每页行数</source>
        <translation>Rows a page</translation>
    </message>
    <message>
        <source>格子</source>
        <translation>Cells</translation>
    </message>
    <message>
        <source>四线三格</source>
        <translation>Four lines</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Face</translation>
    </message>
    <message>
        <source>“%1”填的“%2”不能用。</source>
        <translation>“%2” cannot be used as the %1.</translation>
    </message>
    <message>
        <source>无法预览：</source>
        <translation>No preview: </translation>
    </message>
    <message>
        <source>每行 %1 字，每页 %2 行。示例：%3</source>
        <translation>%1 characters a row, %2 rows a page. Sample: %3</translation>
    </message>
    <message>
        <source>设置文件无法保存，版式未改变：
</source>
        <translation>The settings file cannot be saved; the design is unchanged:
</translation>
    </message>
    <message>
        <source>版式有误，没有保存：</source>
        <translation>The design has an error and was not saved: </translation>
    </message>
    <message>
        <source>版式的模板无法生成，版式没有保存：
</source>
        <translation>The design’s template cannot be made; the design was not saved:
</translation>
    </message>
    <message>
        <source>找不到保存版式的用户数据文件夹（没有主目录），版式没有保存。</source>
        <translation>There is no user data folder to keep the design in (no home folder); the design was not saved.</translation>
    </message>
    <message>
        <source>版式文件无法保存：
</source>
        <translation>The design file cannot be saved:
</translation>
    </message>
    <message>
        <source>第一行作标题，居中</source>
        <translation>First line as a title, centred</translation>
    </message>
    <message>
        <source>标题</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
    </message>
    <message>
        <source>这个版式排不成页面：纸张上放不下这样的字和格子。请调小字号或拼音字号，减少每行字数或每页行数，缩小页边距，或换大一些的纸张。</source>
        <translation>This design makes no page: such characters and cells do not fit the paper. Choose smaller sizes, fewer characters a row or rows a page, smaller margins, or larger paper.</translation>
    </message>
</context>
<context>
    <name>glossa::PreviewWindow</name>
    <message>
        <source>空格</source>
        <translation>empty cell</translation>
    </message>
    <message>
        <source>拼音 %1，其下无字</source>
        <translation>pinyin %1, no character under it</translation>
    </message>
    <message>
        <source>%1 %2（模板的占位符，未填）</source>
        <translation>%1 %2 (the template’s placeholder, not filled)</translation>
    </message>
    <message>
        <source>%1（无拼音）</source>
        <translation>%1 (no pinyin)</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>适合宽度</source>
        <translation>Fit Width</translation>
    </message>
    <message>
        <source>导出 PDF...</source>
        <translation>Export PDF...</translation>
    </message>
    <message>
        <source>打印...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>点一格，看它的字、拼音和格号。</source>
        <translation>Click a cell to see its character, its pinyin and its number.</translation>
    </message>
    <message>
        <source>无法显示预览：</source>
        <translation>The preview cannot be shown: </translation>
    </message>
    <message>
        <source>预览 — </source>
        <translation>Preview — </translation>
    </message>
    <message>
        <source>还没有可%1的页面，请先注音。</source>
        <translation>There are no pages to %1 yet. Annotate a text first.</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>export</translation>
    </message>
    <message>
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>print</translation>
    </message>
    <message>
        <source>打印失败：</source>
        <translation>Printing failed: </translation>
    </message>
    <message>
        <source>所选的页上没有文字，没有打印。</source>
        <translation>The chosen pages hold no text; nothing was printed.</translation>
    </message>
    <message>
        <source>打印失败：打印机无法开始打印。</source>
        <translation>Printing failed: the printer could not start printing.</translation>
    </message>
    <message>
        <source> 无页面 </source>
        <translation> No pages </translation>
    </message>
    <message>
        <source> 第 %1 页，共 %2 页 </source>
        <translation> Page %1 of %2 </translation>
    </message>
    <message>
        <source>第 %1 格（第 %2 页）</source>
        <translation>Cell %1 (page %2)</translation>
    </message>
    <message>
        <source>文档 %1 </source>
        <translation>Document %1, </translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>导出 %1 失败：</source>
        <translation>The %1 export failed: </translation>
    </message>
    <message>
        <source>已导出 %1（%2 页）：%3</source>
        <translation>%1 exported (pages: %2): %3</translation>
    </message>
    <message>
        <source>PDF 文件(*.pdf)</source>
        <translation>PDF files(*.pdf)</translation>
    </message>
    <message>
        <source>导出 HTML...</source>
        <translation>Export HTML...</translation>
    </message>
    <message>
        <source>HTML 文件(*.html)</source>
        <translation>HTML files(*.html)</translation>
    </message>
    <message>
        <source>导出 Word...</source>
        <translation>Export Word...</translation>
    </message>
    <message>
        <source>Word 文档(*.docx)</source>
        <translation>Word documents(*.docx)</translation>
    </message>
    <message>
        <source>导出 ODT...</source>
        <translation>Export ODT...</translation>
    </message>
    <message>
        <source>OpenDocument 文本(*.odt)</source>
        <translation>OpenDocument texts(*.odt)</translation>
    </message>
    <message>
        <source>撤销更正</source>
        <translation>Undo Correction</translation>
    </message>
    <message>
        <source>标出多音字</source>
        <translation>Mark Polyphones</translation>
    </message>
</context>
<context>
    <name>glossa::PrintDialog</name>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>glossa::ReadingCorrections</name>
    <message>
        <source>这一格已不在文档中，请重新注音。</source>
        <translation>This cell is no longer in the document: annotate the text again.</translation>
    </message>
    <message>
        <source>找不到用户的数据目录，无法保存词语。</source>
        <translation>The user data folder cannot be found: the word cannot be saved.</translation>
    </message>
    <message>
        <source>词语表有误，未保存：</source>
        <translation>The word list has an error and was not saved: </translation>
    </message>
</context>
<context>
    <name>glossa::ReadingsMenu</name>
    <message>
        <source>其他读音...</source>
        <translation>Other Reading...</translation>
    </message>
    <message>
        <source>只改这一处</source>
        <translation>Only Here</translation>
    </message>
    <message>
        <source>以后都这样读</source>
        <translation>Always Read So</translation>
    </message>
    <message>
        <source>其他读音</source>
        <translation>Other Reading</translation>
    </message>
    <message>
        <source>“%1”的读音（如 zhòng、zhong4、lü、lv）：</source>
        <translation>Reading of “%1” (as zhòng, zhong4, lü, lv):</translation>
    </message>
    <message>
        <source>“%1”不是普通话的音节。</source>
        <translation>“%1” is no Mandarin syllable.</translation>
    </message>
</context>
<context>
    <name>glossa::SettingsDialog</name>
    <message>
        <source>设置保存在：</source>
        <translation>The settings are kept in: </translation>
    </message>
    <message>
        <source>
您自己的脚本和模板放在：</source>
        <translation>
Your own scripts and templates go in: </translation>
    </message>
    <message>
        <source>
（把随附的文件复制到这里再修改：同名的文件优先使用这里的。）</source>
        <translation>
(Copy a shipped file there before you edit it: a file there is used in place of the shipped one of the same name.)</translation>
    </message>
    <message>
        <source>
随附的文件在：</source>
        <translation>
The shipped files are in: </translation>
    </message>
    <message>
        <source>替换脚本(*.dat)|*.dat|文本文件(*.txt)|*.txt|所有文件(*)|*</source>
        <translation>Replacement scripts(*.dat)|*.dat|Text files(*.txt)|*.txt|All files(*)|*</translation>
    </message>
    <message>
        <source>模板(*.pro)|*.pro;*.PRO|PageMaker 文件(*.pm6)|*.pm6|所有文件(*)|*</source>
        <translation>Templates(*.pro)|*.pro;*.PRO|PageMaker files(*.pm6)|*.pm6|All files(*)|*</translation>
    </message>
    <message>
        <source>文中每一行另起一行排（否则正文接排）</source>
        <translation>Each line of the text starts a new row (else the text runs on)</translation>
    </message>
    <message>
        <source>选择保存目录</source>
        <translation>Choose the save folder</translation>
    </message>
    <message>
        <source>确 定(&amp;Y)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取 消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>路径设置</source>
        <translation>Files and folders</translation>
    </message>
    <message>
        <source>替换脚本路径：</source>
        <translation>Replacement script:</translation>
    </message>
    <message>
        <source>模板路径：</source>
        <translation>Template:</translation>
    </message>
    <message>
        <source>默认保存路径：</source>
        <translation>Save folder:</translation>
    </message>
    <message>
        <source>换行控制标志</source>
        <translation>Line-break marks</translation>
    </message>
    <message>
        <source>换行控制标志：</source>
        <translation>Row mark:</translation>
    </message>
    <message>
        <source>辅助换行标志：</source>
        <translation>Row-end mark:</translation>
    </message>
    <message>
        <source>换行控制标志：文中出现这段文字的地方另起一行，这段文字本身不排入。
辅助换行标志：这段文字照常排入，排完后另起一行。留空表示不用。</source>
        <translation>Row mark: wherever this text stands, a new row starts; the mark itself is not set.
Row-end mark: this text is set as usual, and a new row starts after it. Leave a mark empty not to use it.</translation>
    </message>
    <message>
        <source>设置文件无法读取，对话框显示初始内容：
</source>
        <translation>The settings file cannot be read; the dialog shows its initial contents:
</translation>
    </message>
    <message>
        <source>默认保存路径不是一个已有的文件夹：%1
请选择一个已有的文件夹，或者留空（保存到%2）。</source>
        <translation>The save folder is not an existing folder: %1
Choose an existing folder, or leave it empty (to save in %2).</translation>
    </message>
    <message>
        <source>默认保存路径无法写入：%1
请选择一个可以写入的文件夹，或者留空（保存到%2）。</source>
        <translation>The save folder cannot be written: %1
Choose a folder that can be written, or leave it empty (to save in %2).</translation>
    </message>
    <message>
        <source>设置文件无法保存，设置未改变：
</source>
        <translation>The settings file cannot be saved; the settings are unchanged:
</translation>
    </message>
    <message>
        <source>只给生字注音</source>
        <translation>Pinyin only on new characters</translation>
    </message>
    <message>
        <source>版式和注音</source>
        <translation>Page and pinyin</translation>
    </message>
    <message>
        <source>版式...</source>
        <translation>Page design...</translation>
    </message>
    <message>
        <source>熟字表...</source>
        <translation>Known characters...</translation>
    </message>
</context>
<context>
    <name>glossa::StartUp</name>
    <message>
        <source>系统已损坏，请和软件供应商联系！</source>
        <translation>The system is damaged. Please contact the software supplier!</translation>
    </message>
    <message>
        <source>找不到设置文件：%1</source>
        <translation>The settings file cannot be found: %1</translation>
    </message>
    <message>
        <source>设置文件已损坏：%1</source>
        <translation>The settings file is damaged: %1</translation>
    </message>
    <message>
        <source>设置文件无法读取：%1</source>
        <translation>The settings file cannot be read: %1</translation>
    </message>
    <message>
        <source>
程序使用初始设置，文档保存在：%1</source>
        <translation>
Glossa uses its first settings; documents are saved in: %1</translation>
    </message>
</context>
<context>
    <name>glossa::UserMessages</name>
    <message>
        <source>替换脚本</source>
        <translation>replacement script</translation>
    </message>
    <message>
        <source>模板文件</source>
        <translation>template</translation>
    </message>
    <message>
        <source>文本文件</source>
        <translation>text file</translation>
    </message>
    <message>
        <source>文档</source>
        <translation>document</translation>
    </message>
    <message>
        <source>设置文件</source>
        <translation>settings file</translation>
    </message>
    <message>
        <source>帮助文件</source>
        <translation>help file</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>file</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>超出磁盘配额</source>
        <translation>the disk quota is exceeded</translation>
    </message>
    <message>
        <source>磁盘是只读的</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>this is a folder</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>读写出错</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>原因不明</source>
        <translation>reason unknown</translation>
    </message>
    <message>
        <source>系统错误 %1</source>
        <translation>system error %1</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>folder</translation>
    </message>
    <message>
        <source>命名管道</source>
        <translation>named pipe</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>device</translation>
    </message>
    <message>
        <source>套接字</source>
        <translation>socket</translation>
    </message>
    <message>
        <source>特殊文件</source>
        <translation>special file</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>找不到%1：%2</source>
        <translation>The %1 cannot be found: %2</translation>
    </message>
    <message>
        <source>%1是一个%2，不是文件：%3</source>
        <translation>The %1 is a %2, not a file: %3</translation>
    </message>
    <message>
        <source>无法读取%1：%2（%3）</source>
        <translation>The %1 cannot be read: %2 (%3)</translation>
    </message>
    <message>
        <source>无法写入%1：%2（%3）</source>
        <translation>The %1 cannot be written: %2 (%3)</translation>
    </message>
    <message>
        <source>字符“%1”（U+%2）无法用 GBK 编码，%3未能保存</source>
        <translation>The character “%1” (U+%2) has no GBK form; the %3 was not saved</translation>
    </message>
    <message>
        <source>%1的内容无法识别</source>
        <translation>The contents of the %1 cannot be recognised</translation>
    </message>
    <message>
        <source>%1的内容无法识别：%2</source>
        <translation>The contents of the %1 cannot be recognised: %2</translation>
    </message>
    <message>
        <source>%1不完整：%2 只有 %3 字节，至少需要 %4 字节</source>
        <translation>The %1 is incomplete: %2 has only %3 bytes, and at least %4 are needed</translation>
    </message>
    <message>
        <source>没有可注音的文字。</source>
        <translation>There is no text to annotate.</translation>
    </message>
    <message>
        <source>%1太大：%2 超过了允许的 %3 字节</source>
        <translation>The %1 is too large: %2 is over the %3 bytes allowed</translation>
    </message>
    <message>
        <source>这不是文本文件：偏移 %1 处的字节在 UTF-8、UTF-16 和 GBK 中都不是文字%2</source>
        <translation>This is not a text file: the byte at offset %1 is text in none of UTF-8, UTF-16 and GBK%2</translation>
    </message>
    <message>
        <source>%1中没有任何替换节（没有一行是“[Found]”）%2</source>
        <translation>The %1 has no replacement sections (no line is “[Found]”)%2</translation>
    </message>
    <message>
        <source>%1不是 PageMaker 文档%2</source>
        <translation>The %1 is not a PageMaker document%2</translation>
    </message>
    <message>
        <source>%1中没有可填入汉字的位置（“囗”）%2</source>
        <translation>The %1 has no place for a character (“囗”)%2</translation>
    </message>
    <message>
        <source>%1中没有可填入拼音的位置%2</source>
        <translation>The %1 has no place for a pinyin%2</translation>
    </message>
    <message>
        <source>替换脚本的第 %1 节（第 %2 行）会使文字超过 %3 个字符，注音已停止%4</source>
        <translation>Section %1 of the replacement script (line %2) would make the text longer than %3 characters; the annotation was stopped%4</translation>
    </message>
    <message>
        <source>文字中只有换行，没有可排入文档的字符。</source>
        <translation>The text holds only line breaks: there are no characters to set in a document.</translation>
    </message>
    <message>
        <source>没有任何字符排入文档：文字中的 %1 个字符都没有排入（第一个是 %2）。</source>
        <translation>No character was set in the document (characters in the text: %1; the first is %2).</translation>
    </message>
    <message>
        <source>……</source>
        <translation>...</translation>
    </message>
    <message>
        <source>全文 %1 个字符，只处理了前 %2 个。</source>
        <translation>The text has %1 characters; only the first %2 were processed.</translation>
    </message>
    <message>
        <source>全文排满了一次注音最多写的 %1 个文档，其余的字未排入。</source>
        <translation>The text filled the %1 documents that one run writes at most; the rest of its characters were not set.</translation>
    </message>
    <message>
        <source>替换脚本的最后一节不完整，未执行。</source>
        <translation>The last section of the replacement script is incomplete and was not applied.</translation>
    </message>
    <message>
        <source>%1 个字因模板已无空位未排入：%2</source>
        <translation>Characters not set because the template had no free cell left (%1): %2</translation>
    </message>
    <message>
        <source>%1 个字符在替换脚本中没有拼音，未排入：%2</source>
        <translation>Characters with no pinyin in the replacement script, not set (%1): %2</translation>
    </message>
    <message>
        <source>%1 个拼音超过六个字母或含非 ASCII 字符，拼音格留空</source>
        <translation>Pinyin longer than six letters or with non-ASCII characters, their cells left empty: %1</translation>
    </message>
    <message>
        <source>替换结果中有不完整的注音标记，其后的内容未排入</source>
        <translation>The replaced text holds an incomplete annotation mark; what follows it was not set</translation>
    </message>
    <message>
        <source>模板的行无法识别，文中 %1 处换行未能另起一行，正文接排</source>
        <translation>The rows of the template cannot be read, so the text ran on; line breaks that started no new row: %1</translation>
    </message>
    <message>
        <source>模板不是本程序能读的 PageMaker 文档</source>
        <translation>the template is not a PageMaker document this program can read</translation>
    </message>
    <message>
        <source>模板里没有字格</source>
        <translation>the template has no character cells</translation>
    </message>
    <message>
        <source>模板有字格不在程序填写的范围内</source>
        <translation>the template has cells outside the ranges the program fills</translation>
    </message>
    <message>
        <source>模板有字格不在任何页面的文字框里</source>
        <translation>the template has cells in no text frame of any page</translation>
    </message>
    <message>
        <source>模板的字格填写次序与阅读次序不同</source>
        <translation>the template’s cells are filled in another order than they are read</translation>
    </message>
    <message>
        <source>模板的拼音格与字格对不上</source>
        <translation>the template’s pinyin cells do not match its character cells</translation>
    </message>
    <message>
        <source>已经存在。
要替换它吗？</source>
        <translation> already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>
已经存在。
要替换它们吗？</source>
        <translation>
already exist.
Do you want to replace them?</translation>
    </message>
    <message>
        <source>已原样保留，无法排版</source>
        <translation>they were kept as they are and cannot be set</translation>
    </message>
    <message>
        <source>已替换为“�”</source>
        <translation>they were replaced with “�”</translation>
    </message>
    <message>
        <source>文件按 %1 读取，其中 %2 个字节不是有效的 %1 文字（第一个在偏移 %3 处），%4。</source>
        <translation>The file was read as %1; bytes that are not valid %1 text: %2 (the first at offset %3); %4.</translation>
    </message>
    <message>
        <source>替换脚本第 %1 行有损坏的字节（不是 GBK 或 UTF-8 文字），该处的替换节可能不起作用。</source>
        <translation>Line %1 of the replacement script holds a damaged byte (no GBK or UTF-8 text); the sections there may not work.</translation>
    </message>
    <message>
        <source>%1 个字不是 GBK 的双字节字符，无法排版，已跳过：%2</source>
        <translation>Characters that are no two-byte GBK characters and cannot be set, skipped (%1): %2</translation>
    </message>
    <message>
        <source>%1 属于其他用户</source>
        <translation>%1 belongs to another user</translation>
    </message>
    <message>
        <source>%1 可被其他用户写入</source>
        <translation>%1 can be written by other users</translation>
    </message>
    <message>
        <source>%1 不是文件夹</source>
        <translation>%1 is no folder</translation>
    </message>
    <message>
        <source>缓存文件夹不可靠（%1），本次在内存中工作，不保存编译好的脚本。</source>
        <translation>The cache folder is not safe to use (%1): this run works in memory and keeps no compiled script.</translation>
    </message>
    <message>
        <source>文件中有 %1 个多余的 NUL 字节（第一个在偏移 %2 处），已删去。</source>
        <translation>The file holds stray NUL bytes, removed (%1; the first at offset %2).</translation>
    </message>
    <message>
        <source>其中 %1 个多音字按常用读音注出，已在预览中标出，请核对</source>
        <translation>Polyphones given their common reading, marked in the preview; please check them: %1</translation>
    </message>
    <message>
        <source>词语表 %1 第 %2 行有误：</source>
        <translation>The word list %1 has an error on line %2: </translation>
    </message>
    <message>
        <source>有不是 UTF-8 的字节。</source>
        <translation>it holds bytes that are no UTF-8.</translation>
    </message>
    <message>
        <source>“%1”不在 GBK 字符集中，无法排版。</source>
        <translation>“%1” is not in the GBK character set and cannot be set.</translation>
    </message>
    <message>
        <source>“%1”有 %2 个字，却有 %3 个音节，应当一字一个音节。</source>
        <translation>“%1” has %2 characters but %3 syllables: one syllable a character.</translation>
    </message>
    <message>
        <source>“%1”不是普通话的音节。</source>
        <translation>“%1” is no Mandarin syllable.</translation>
    </message>
    <message>
        <source>字太大，纸张的一行连一个字也放不下%1</source>
        <translation>The characters are too large: not one fits a row of the paper%1</translation>
    </message>
    <message>
        <source>“每行字数”填的 %1 放不下：每行最多 %2 字%3</source>
        <translation>“Characters a row” is %1, which does not fit: a row takes at most %2 characters%3</translation>
    </message>
    <message>
        <source>字太大，纸张上连一行也放不下%1</source>
        <translation>The characters are too large: not one row fits the paper%1</translation>
    </message>
    <message>
        <source>“每页行数”填的 %1 放不下：每页最多 %2 行%3</source>
        <translation>“Rows a page” is %1, which does not fit: a page takes at most %2 rows%3</translation>
    </message>
    <message>
        <source>熟字表第 %1 行的%2不是汉字%3</source>
        <translation>Line %1 of the list of known characters: %2 is no Chinese character%3</translation>
    </message>
    <message>
        <source>这个文件不是版式文件（版式文件是 UTF-8 文本的“键 = 值”行）%1</source>
        <translation>This file is no design file (a design file is UTF-8 text of key = value lines)%1</translation>
    </message>
</context>
<context>
    <name>glossa::WordListDialog</name>
    <message>
        <source>我的词语</source>
        <translation>My Words</translation>
    </message>
    <message>
        <source>词语</source>
        <translation>Word</translation>
    </message>
    <message>
        <source>拼音</source>
        <translation>Pinyin</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>未保存。</source>
        <translation>Not saved.</translation>
    </message>
</context>
</TS>
