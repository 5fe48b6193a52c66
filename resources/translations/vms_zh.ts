<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>WgtLogin</name>
    <message>
        <source>VMS</source>
        <translation>vornVms</translation>
    </message>
    <message>
        <source>Please enter the account number</source>
        <translation>请输入账号</translation>
    </message>
    <message>
        <source>Please enter your cell phone number</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>Please enter your password</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Please enter the verification code</source>
        <translation>请输入验证码</translation>
    </message>
    <message>
        <source>network connection failed, please check the network connection status of the computer</source>
        <translation>网络连接失败，请检查电脑的网络连接状态</translation>
    </message>
    <message>
        <source>verifyCode check error</source>
        <translation>验证码不存在或无效，请重新输入</translation>
    </message>
    <message>
        <source>System abnormality</source>
        <translation>系统异常</translation>
    </message>
    <message>
        <source>Warn</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Account is logged in on other devices</source>
        <translation>账号在其他设备登录</translation>
    </message>
    <message>
        <source>Get verification code too frequently</source>
        <translation>获取验证码太频繁</translation>
    </message>
    <message>
        <source>The original verification code is still valid</source>
        <translation>原验证码仍有效</translation>
    </message>
    <message>
        <source>Please input the correct mobile phone number</source>
        <translation>请输入正确的手机号码</translation>
    </message>
    <message>
        <source>Please use test verification code</source>
        <translation>请使用测试验证码</translation>
    </message>
    <message>
        <source>user not exist</source>
        <translation>用户不存在</translation>
    </message>
    <message>
        <source>How many seconds after</source>
        <translation>秒后</translation>
    </message>
    <message>
        <source>To obtain</source>
        <translation>重新获取</translation>
    </message>
    <message>
        <source>Get the verification code</source>
        <translation>获取验证码</translation>
    </message>
    <message>
        <source>The verification code was sent successfully</source>
        <translation>验证码发送成功</translation>
    </message>
    <message>
        <source>Logging in, please wait...</source>
        <translation>正在登录，请稍候...</translation>
    </message>
    <message>
        <source>Requesting the verification code, please wait...</source>
        <translation>正在获取验证码，请稍候...</translation>
    </message>
</context>
<context>
    <name>WgtCheckUpdate</name>
    <message>
        <source>Did not find update.</source>
        <translation>没有发现更新</translation>
    </message>
    <message>
        <source>Sure</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>current version</source>
        <translation>当前版本</translation>
    </message>
    <message>
        <source>Failed to check for updates. Please check the network and try again.</source>
        <translation>检查更新失败，请检查网络后重试</translation>
    </message>
</context>
<context>
    <name>WgtUpdateProgress</name>
    <message>
        <source>版本更新</source>
        <translation>版本更新</translation>
    </message>
    <message>
        <source>新版本下载中</source>
        <translation>新版本更新中</translation>
    </message>
</context>
<context>
    <name>WgtUpdateDetail</name>
    <message>
        <source>检查更新</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The installation package  downloaded complete. Do you want to start updating?</source>
        <translation>安装包下载成功，是否开始更新？</translation>
    </message>
    <message>
        <source>The network is abnormal, please check the computer&apos;s networking status.</source>
        <translation>网络异常，请检查电脑的联网状态。</translation>
    </message>
    <message>
        <source>Failed to download installation package.</source>
        <translation>下载安装包失败！</translation>
    </message>
    <message>
        <source>The file failed its check: it is not the installer the version information vouched for, and it was deleted.</source>
        <translation>安装包校验失败：与版本信息不符，已删除。</translation>
    </message>
    <message>
        <source>The version information gives no check value for the installer, so it was not downloaded.</source>
        <translation>版本信息未提供安装包的校验值，因此没有下载。</translation>
    </message>
    <message>
        <source>The installer is larger than allowed; the download was stopped.</source>
        <translation>安装包超过允许的大小，已停止下载。</translation>
    </message>
    <message>
        <source>The update folder could not be made private, so nothing was downloaded.</source>
        <translation>更新文件夹无法设为私有，因此没有下载。</translation>
    </message>
    <message>
        <source>The installation package could not be started.</source>
        <translation>无法启动安装包。</translation>
    </message>
</context>
<context>
    <name>VnMessageBox</name>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Are you sure</source>
        <translation>确定吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>VnDlgWaiting</name>
    <message>
        <source>Loading...</source>
        <translation>加载中...</translation>
    </message>
</context>
<context>
    <name>MgrMiniBlink</name>
    <message>
        <source>Loading,please wait...</source>
        <translation>加载中，请等待...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Request failed. Please check the status of the computer networking</source>
        <translation>请求失败，请检查电脑的联网状态</translation>
    </message>
    <message>
        <source>This page cannot be shown: the web engine could not start or stopped unexpectedly.</source>
        <translation>无法显示此页面：网页引擎未能启动或已意外停止。</translation>
    </message>
</context>
<context>
    <name>PageLoadFailure</name>
    <message>
        <source>Reload</source>
        <translation>重新加载</translation>
    </message>
    <message>
        <source>The page could not be loaded: the server answered with an error.</source>
        <translation>页面加载失败：服务器返回了错误。</translation>
    </message>
    <message>
        <source>The page could not be loaded: the server could not be reached. Please check the network connection.</source>
        <translation>页面加载失败：无法连接到服务器，请检查网络连接。</translation>
    </message>
    <message>
        <source>The page did not answer in time.</source>
        <translation>页面长时间没有响应。</translation>
    </message>
    <message>
        <source>The page could not be loaded: the server&apos;s certificate is not valid.</source>
        <translation>页面加载失败：服务器证书无效。</translation>
    </message>
    <message>
        <source>The page could not be loaded: the server redirected too many times.</source>
        <translation>页面加载失败：服务器重定向次数过多。</translation>
    </message>
</context>
<context>
    <name>LinkOpener</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The link could not be opened: the system has no program for it. Copy the address and open it in a browser:</source>
        <translation>无法打开链接，请复制下面的地址在浏览器中打开：</translation>
    </message>
</context>
<context>
    <name>DownloadFailureText</name>
    <message>
        <source>The file is not on the server.</source>
        <translation>服务器上没有这个文件。</translation>
    </message>
    <message>
        <source>The server answered with an error (HTTP %1).</source>
        <translation>服务器返回了错误（HTTP %1）。</translation>
    </message>
    <message>
        <source>The file was not found on the server, or the server failed.</source>
        <translation>服务器上找不到该文件，或服务器出错。</translation>
    </message>
    <message>
        <source>The server could not be reached. Please check the network connection.</source>
        <translation>无法连接到服务器，请检查网络连接。</translation>
    </message>
    <message>
        <source>No data came for a long time; the transfer was stopped.</source>
        <translation>长时间没有收到数据，传输已停止。</translation>
    </message>
    <message>
        <source>The transfer was cut short; the file did not come whole.</source>
        <translation>传输中断，文件没有完整收到。</translation>
    </message>
    <message>
        <source>The server sent nothing.</source>
        <translation>服务器没有发送任何数据。</translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted.</source>
        <translation>服务器证书无效。</translation>
    </message>
    <message>
        <source>The server redirected too many times.</source>
        <translation>服务器重定向次数过多。</translation>
    </message>
    <message>
        <source>The file is larger than allowed; the download was stopped.</source>
        <translation>文件超过允许的大小，已停止下载。</translation>
    </message>
    <message>
        <source>The transfer failed.</source>
        <translation>传输失败。</translation>
    </message>
</context>
<context>
    <name>WgtLoading</name>
    <message>
        <source>Loading,please wait...</source>
        <translation>加载中，请等待...</translation>
    </message>
</context>
<context>
    <name>WgtFullScreenHelper</name>
    <message>
        <source>Press Esc to exit</source>
        <translation>请按Esc键退出</translation>
    </message>
</context>
<context>
    <name>OravinClass</name>
    <message>
        <source>VMS</source>
        <translation>vornVms</translation>
    </message>
    <message>
        <source>Live and playback video</source>
        <translation>实时视频与回放</translation>
    </message>
    <message>
        <source>More apps</source>
        <translation>更多应用</translation>
    </message>
    <message>
        <source>Store alert sound</source>
        <translation>门店提示音</translation>
    </message>
    <message>
        <source>Alarm videos</source>
        <translation>告警视频</translation>
    </message>
    <message>
        <source>Device list</source>
        <translation>设备列表</translation>
    </message>
    <message>
        <source>Store services</source>
        <translation>门店服务</translation>
    </message>
    <message>
        <source>Video inspection devices</source>
        <translation>视频巡检设备</translation>
    </message>
</context>
<context>
    <name>CTitleWidget</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure to log out?</source>
        <translation>确定要登出吗？</translation>
    </message>
    <message>
        <source>Are you sure to exit?</source>
        <translation>确定要退出软件吗？</translation>
    </message>
    <message>
        <source>Warn</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Account has been deleted.</source>
        <translation>账号已经删除</translation>
    </message>
    <message>
        <source>User information has been updated. Please log in again</source>
        <translation>用户信息已更新，请重新登录</translation>
    </message>
    <message>
        <source>Logoutting,please wait</source>
        <translation>正在注销，请稍候</translation>
    </message>
    <message>
        <source>Shut down...</source>
        <translation>关闭中...</translation>
    </message>
    <message>
        <source>VMS</source>
        <translation>vornVms</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
</context>
<context>
    <name>NetworkTip</name>
    <message>
        <source>System error, please check the network status of the computer</source>
        <translation>系统错误，请检查电脑的联网状态</translation>
    </message>
</context>
<context>
    <name>VornVmsClient</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no cloud video service, so its alarm videos cannot be played.</source>
        <translation>“%1”未开通云存储服务，无法播放告警视频。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>告警</translation>
    </message>
    <message>
        <source>Network error or account login error, please log in again.</source>
        <translation>网络异常或账号登录异常，请重新登录。</translation>
    </message>
    <message>
        <source>Getting setting info</source>
        <translation>正在获取设置信息</translation>
    </message>
    <message>
        <source>Select Path</source>
        <translation>选择路径</translation>
    </message>
    <message>
        <source>Download success!</source>
        <translation>下载成功！</translation>
    </message>
    <message>
        <source>Download fail!</source>
        <translation>下载失败！</translation>
    </message>
    <message>
        <source>Download fail: %1</source>
        <translation>下载失败：%1</translation>
    </message>
    <message>
        <source>A file is downloading. Download %1 once it has finished.</source>
        <translation>已有文件正在下载，请在其完成后再下载“%1”。</translation>
    </message>
    <message>
        <source>Failed to get the device list. Please check the network and refresh.</source>
        <translation>获取设备列表失败，请检查网络后刷新</translation>
    </message>
</context>
<context>
    <name>GlobalObj</name>
    <message>
        <source>Not enough disk space</source>
        <translation>磁盘空间不足</translation>
    </message>
    <message>
        <source>The folder cannot be written to</source>
        <translation>文件夹无法写入</translation>
    </message>
    <message>
        <source>The file is larger than the system allows</source>
        <translation>文件超出系统允许的大小</translation>
    </message>
    <message>
        <source>The file could not be written</source>
        <translation>文件写入失败</translation>
    </message>
    <message>
        <source>The recording file was moved or deleted</source>
        <translation>录像文件已被移走或删除</translation>
    </message>
    <message>
        <source>Cloud playback</source>
        <translation>云端</translation>
    </message>
    <message>
        <source>Sd playback</source>
        <translation>存储卡</translation>
    </message>
    <message>
        <source>Default error</source>
        <translation>默认错误</translation>
    </message>
    <message>
        <source>Bad param</source>
        <translation>参数错误</translation>
    </message>
    <message>
        <source>No videos were recorded during this period!</source>
        <translation>该时间段内没有录像</translation>
    </message>
    <message>
        <source>Play finish</source>
        <translation>播放完毕</translation>
    </message>
    <message>
        <source>Please select device!</source>
        <translation>请选择设备</translation>
    </message>
    <message>
        <source>Preview failed,unable to get video stream!</source>
        <translation>播放失败，无法获取视频流</translation>
    </message>
    <message>
        <source>Playback error,unable to retrieve video stream!</source>
        <translation>回放错误，无法获取视频流</translation>
    </message>
    <message>
        <source>failed to get device information!</source>
        <translation>获取设备信息失败！</translation>
    </message>
    <message>
        <source>There is not enough memory, please reduce the amount of video broadcast!</source>
        <translation>显存不足，请减少视频播放量</translation>
    </message>
    <message>
        <source>Screenshot failed, please try again!</source>
        <translation>截图失败，请重试</translation>
    </message>
    <message>
        <source>Device is offline</source>
        <translation>设备不在线</translation>
    </message>
    <message>
        <source>Device is close</source>
        <translation>设备已关闭</translation>
    </message>
    <message>
        <source>The device has been deleted!</source>
        <translation>设备已经删除</translation>
    </message>
    <message>
        <source>Initialization failed, please try again!</source>
        <translation>初始化失败，请重试</translation>
    </message>
    <message>
        <source>Play timeout,video data may not generated!</source>
        <translation>播放超时，视频数据未生成</translation>
    </message>
    <message>
        <source>The number of concurrent  for video has reached the upper limit. Please purchase the expansion service!</source>
        <translation>视频并发路数已达上限，请购买扩容服务</translation>
    </message>
    <message>
        <source>Verification failure,please check the networking status of your computer</source>
        <translation>验证失败，请检查电脑/设备的联网状态</translation>
    </message>
    <message>
        <source>Verification failure,please check the networking status of your computer!</source>
        <translation>验证失败，请检查电脑/设备的联网状态</translation>
    </message>
    <message>
        <source>Account or password is wrong!</source>
        <translation>用户名或密码错误</translation>
    </message>
    <message>
        <source>Data parsing failed, please try again!</source>
        <translation>数据解析失败，请重试</translation>
    </message>
    <message>
        <source>System error, please check the network status of the computer</source>
        <translation>系统错误，请检查电脑的联网状态</translation>
    </message>
</context>
<context>
    <name>QCalendarDateWidget</name>
    <message>
        <source>Sure</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>现在</translation>
    </message>
    <message>
        <source>year</source>
        <translation>年</translation>
    </message>
    <message>
        <source>month</source>
        <translation>月</translation>
    </message>
</context>
<context>
    <name>QCalendarDateTimeWidget</name>
    <message>
        <source>Sure</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Time  </source>
        <translation>时间</translation>
    </message>
    <message>
        <source>year</source>
        <translation>年</translation>
    </message>
    <message>
        <source>month</source>
        <translation>月</translation>
    </message>
</context>
<context>
    <name>VnDlgQRCode</name>
    <message>
        <source>Please align the QR code to the camera</source>
        <translation>请使用相机识别二维码</translation>
    </message>
    <message>
        <source>The connection takes about 1 to 2 minutes,please wait</source>
        <translation>连接过程大约需要1~2分钟</translation>
    </message>
</context>
<context>
    <name>WgtVideoItem</name>
    <message>
        <source>Loading,please wait...</source>
        <translation>加载中，请等待...</translation>
    </message>
    <message>
        <source>Play failed,retrying...</source>
        <translation>播放失败，重试中...</translation>
    </message>
    <message>
        <source>Already played here</source>
        <translation>已在此处播放</translation>
    </message>
</context>
<context>
    <name>WgtVideoWaiting</name>
    <message>
        <source>Loading,please wait...</source>
        <translation>加载中，请等待...</translation>
    </message>
</context>
<context>
    <name>WgtVideoBuffering</name>
    <message>
        <source>Loading,please wait...</source>
        <translation>加载中，请等待...</translation>
    </message>
</context>
<context>
    <name>WgtVideoError</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>WgtVideoInRecording</name>
    <message>
        <source>Stop Record</source>
        <translation>停止录像</translation>
    </message>
</context>
<context>
    <name>WgtVideoInTalk</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Click to hang up&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;点击以挂断&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>In the call</source>
        <translation>通话中</translation>
    </message>
</context>
<context>
    <name>PopupVideoFeature</name>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏显示</translation>
    </message>
    <message>
        <source>Turn off sound</source>
        <translation>关闭声音</translation>
    </message>
    <message>
        <source>Passenger flow</source>
        <translation>客流统计</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Exist full screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Turn off voice</source>
        <translation>关闭声音</translation>
    </message>
    <message>
        <source>Turn on voice</source>
        <translation>开启声音</translation>
    </message>
</context>
<context>
    <name>WgtAlreadySave</name>
    <message>
        <source>Saved successfully</source>
        <translation>已保存到本地相册</translation>
    </message>
</context>
<context>
    <name>WgtDownloadAlreadySave</name>
    <message>
        <source>Video saved to local album</source>
        <translation>已保存到本地相册</translation>
    </message>
</context>
<context>
    <name>SavedFileOpenButton</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>WgtPlaybackControl</name>
    <message>
        <source>Date Selection</source>
        <translation>选择日期</translation>
    </message>
    <message>
        <source>The recordings of this day could not be loaded</source>
        <translation>获取当天录像失败</translation>
    </message>
    <message>
        <source>The event marks could not be loaded</source>
        <translation>事件标记加载失败</translation>
    </message>
</context>
<context>
    <name>WgtVideoDownload</name>
    <message>
        <source>There was no video during that period.</source>
        <translation>该时间段内没有录像！</translation>
    </message>
    <message>
        <source>Video Download</source>
        <translation>录像下载</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>起始时间</translation>
    </message>
    <message>
        <source>Video Duration</source>
        <translation>视频时长</translation>
    </message>
    <message>
        <source>Save to cloud</source>
        <translation>保存至云相册</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Time can&apos;t be less than 10 seconds!</source>
        <translation>下载录像长度不得少于10秒！</translation>
    </message>
    <message>
        <source>Downloading recordings is not available yet</source>
        <translation>暂不支持下载录像</translation>
    </message>
</context>
<context>
    <name>WgtVideoArea</name>
    <message>
        <source>Start download fail</source>
        <translation>开启下载失败</translation>
    </message>
    <message>
        <source>Stop download fail</source>
        <translation>停止下载失败</translation>
    </message>
    <message>
        <source>Download failed, please check the networking status of your computer.</source>
        <translation>下载失败，请检查电脑的联网状态。</translation>
    </message>
    <message>
        <source>No microphone</source>
        <translation>没有麦克风</translation>
    </message>
    <message>
        <source>Start talk fail</source>
        <translation>开启对讲失败</translation>
    </message>
    <message>
        <source>Stop talk fail</source>
        <translation>停止对讲失败</translation>
    </message>
    <message>
        <source>The talk has ended: %1</source>
        <translation>对讲已结束：%1</translation>
    </message>
    <message>
        <source>The microphone stopped giving sound</source>
        <translation>麦克风已断开或没有声音</translation>
    </message>
    <message>
        <source>Start record fail</source>
        <translation>开启录像失败</translation>
    </message>
    <message>
        <source>Stop record fail</source>
        <translation>停止录像失败</translation>
    </message>
    <message>
        <source>There is still a device in record status</source>
        <translation>当前已有设备正在录像中</translation>
    </message>
</context>
<context>
    <name>WgtVideoControl</name>
    <message>
        <source>Stop all</source>
        <translation>停止所有</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Talk</source>
        <translation>对讲</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Download recording</source>
        <translation>录像下载</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>调焦</translation>
    </message>
    <message>
        <source>PTZ</source>
        <translation>云台</translation>
    </message>
    <message>
        <source>PTZ control</source>
        <translation>云台控制</translation>
    </message>
    <message>
        <source>Turn the live</source>
        <translation>直播</translation>
    </message>
    <message>
        <source>Turn the playback</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Cloud playback</source>
        <translation>云端</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>高清</translation>
    </message>
    <message>
        <source>SD</source>
        <translation>标清</translation>
    </message>
    <message>
        <source>Clarity</source>
        <translation>清晰度</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Turn on the sound</source>
        <translation>打开声音</translation>
    </message>
    <message>
        <source>Turn off the sound</source>
        <translation>关闭声音</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>There is still a device in record status</source>
        <translation>当前已有设备正在录像中</translation>
    </message>
    <message>
        <source>Device information is not loaded yet, please try again later...</source>
        <translation>设备信息未加载完成，请稍后重试...</translation>
    </message>
    <message>
        <source>Failed to change the clarity, please try again later</source>
        <translation>清晰度切换失败，请稍后重试</translation>
    </message>
    <message>
        <source>PTZ control failed, please try again later</source>
        <translation>云台控制失败，请稍后重试</translation>
    </message>
</context>
<context>
    <name>FireAlarmInfos</name>
    <message>
        <source>View the alarm information</source>
        <translation>查看告警信息</translation>
    </message>
</context>
<context>
    <name>CPopMsgTipsDlg</name>
    <message>
        <source>Alarm notice</source>
        <translation>告警提示</translation>
    </message>
    <message>
        <source>View</source>
        <translation>前往查看</translation>
    </message>
</context>
<context>
    <name>CFireCtrMsglDlg</name>
    <message>
        <source>Device information </source>
        <translation>设备信息 </translation>
    </message>
    <message>
        <source>Refresh status</source>
        <translation>刷新状态</translation>
    </message>
    <message>
        <source>Device model :</source>
        <translation>设备型号 ：</translation>
    </message>
    <message>
        <source>Device ID :</source>
        <translation>设备ID    :</translation>
    </message>
    <message>
        <source>Device status :</source>
        <translation>设备状态 ：</translation>
    </message>
    <message>
        <source>Device voltage :</source>
        <translation>设备电压 ：</translation>
    </message>
    <message>
        <source>Signal strength :</source>
        <translation>信号强度 ：</translation>
    </message>
    <message>
        <source>Hosting information</source>
        <translation>托管信息</translation>
    </message>
    <message>
        <source>Sharer :</source>
        <translation>共享者      ：</translation>
    </message>
    <message>
        <source>Device location :</source>
        <translation>设备位置   ：</translation>
    </message>
    <message>
        <source>Emergency contacts:</source>
        <translation>紧急联系人：</translation>
    </message>
    <message>
        <source>Alarm information</source>
        <translation>告警信息</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>收起</translation>
    </message>
    <message>
        <source>Close this page</source>
        <translation>关闭当前页</translation>
    </message>
</context>
<context>
    <name>CHideFireCtrMsglDlg</name>
    <message>
        <source>Expand</source>
        <translation>展开</translation>
    </message>
</context>
<context>
    <name>ZRSuspectAlertDlg</name>
    <message>
        <source>积分只能是不小于0的整数</source>
        <translation>积分只能是不小于0的整数</translation>
    </message>
    <message>
        <source>积分修改成功</source>
        <translation>积分修改成功</translation>
    </message>
    <message>
        <source>积分修改失败，请稍后重试</source>
        <translation>积分修改失败，请稍后重试</translation>
    </message>
    <message>
        <source>会员信息加载失败</source>
        <translation>会员信息加载失败</translation>
    </message>
</context>
<context>
    <name>DigitalStoreSettingsWidget</name>
    <message>
        <source>微信通知设置失败，请稍后重试</source>
        <translation>微信通知设置失败，请稍后重试</translation>
    </message>
    <message>
        <source>状态读取失败，请重新打开本页</source>
        <translation>状态读取失败，请重新打开本页</translation>
    </message>
</context>
<context>
    <name>GroupPlayback</name>
    <message>
        <source>%1 device(s) not started: no free window</source>
        <translation>空闲窗口不足，%1 台设备未播放</translation>
    </message>
</context>
<context>
    <name>ModelStore</name>
    <message>
        <source>my device</source>
        <translation>我的设备</translation>
    </message>
</context>
<context>
    <name>PopupDeviceListFeature</name>
    <message>
        <source>Reload Device List</source>
        <translation>重新加载设备列表</translation>
    </message>
</context>
<context>
    <name>PopupFollowFeature</name>
    <message>
        <source>Play Group</source>
        <translation>播放该分组</translation>
    </message>
</context>
<context>
    <name>PopupGroupFeature</name>
    <message>
        <source>Play the packet</source>
        <translation>播放该分组</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
</context>
<context>
    <name>InspectionListWidget</name>
    <message>
        <source>未能获取套餐订购信息，设备按设备列表顺序显示</source>
        <translation>未能获取套餐订购信息，设备按设备列表顺序显示</translation>
    </message>
</context>
<context>
    <name>PopupStoreFeature</name>
    <message>
        <source>Reload StoreInfo</source>
        <translation>重新加载</translation>
    </message>
</context>
<context>
    <name>AlarmVedioPage</name>
    <message>
        <source>ALL</source>
        <translation>所有事件</translation>
    </message>
    <message>
        <source>PERSON_MOVING</source>
        <translation>移动侦测</translation>
    </message>
    <message>
        <source>VOICED</source>
        <translation>声音侦测</translation>
    </message>
    <message>
        <source>FACE</source>
        <translation>人脸</translation>
    </message>
    <message>
        <source>HESITATE</source>
        <translation>徘徊</translation>
    </message>
    <message>
        <source>DOORBELL_ANSWERED</source>
        <translation>门铃（已接听）</translation>
    </message>
    <message>
        <source>DOORBELL_NO_ANSWERED</source>
        <translation>门铃（未接听）</translation>
    </message>
    <message>
        <source>HIGH_ALTITUDE</source>
        <translation>高空抛物</translation>
    </message>
    <message>
        <source>E_BIKE</source>
        <translation>电瓶车</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>The maximum query alarm setting time is 7 days</source>
        <translation>最大查询告警设置时间为7天</translation>
    </message>
    <message>
        <source>Failed to get the alarms. Please check the network and search again.</source>
        <translation>获取告警信息失败，请检查网络后重新搜索</translation>
    </message>
</context>
<context>
    <name>WgtPlayBack</name>
    <message>
        <source>HD</source>
        <translation>高清</translation>
    </message>
</context>
<context>
    <name>WgtButtonSwitch</name>
    <message>
        <source>Basic Setting</source>
        <translation>基本设置</translation>
    </message>
    <message>
        <source>Sensitivity settings</source>
        <translation>灵敏度设置</translation>
    </message>
    <message>
        <source>Storage Setting</source>
        <translation>存储设置</translation>
    </message>
    <message>
        <source>Passenger flow statistics</source>
        <translation>客流设置</translation>
    </message>
</context>
<context>
    <name>WgtSettingsMain</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Warn</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The device was deleted successfully and the configuration page is about to close!</source>
        <translation>删除设备成功，设置页面即将关闭！</translation>
    </message>
    <message>
        <source>Update setting succeed!</source>
        <translation>更新设置成功！</translation>
    </message>
    <message>
        <source>Update settings failed!</source>
        <translation>更新设置失败！</translation>
    </message>
</context>
<context>
    <name>WgtBaseSettingNew</name>
    <message>
        <source>failed to get device information!</source>
        <translation>获取设备信息失败！</translation>
    </message>
    <message>
        <source>Name is empty</source>
        <translation>设备名称为空！</translation>
    </message>
    <message>
        <source>The device name is longer than 32 characters</source>
        <translation>设备名称不能超过32个字符！</translation>
    </message>
    <message>
        <source>Update setting fail</source>
        <translation>设置失败，请稍后重试</translation>
    </message>
</context>
<context>
    <name>WgtPathConfig</name>
    <message>
        <source>Select Record Path</source>
        <translation>选择录像存储路径</translation>
    </message>
    <message>
        <source>Select Capture Path</source>
        <translation>选择抓拍图片存储路径</translation>
    </message>
    <message>
        <source>This folder cannot be used: %1</source>
        <translation>无法使用该文件夹：%1</translation>
    </message>
</context>
<context>
    <name>DlgDistributionNetwork</name>
    <message>
        <source>Scanning Distribution Network</source>
        <translation>扫码添加</translation>
    </message>
    <message>
        <source>Only supports 2.4G WIFI</source>
        <translation>仅支持2.4G WIFI</translation>
    </message>
    <message>
        <source>Wifi name</source>
        <translation>WiFi名称</translation>
    </message>
    <message>
        <source>Wifi password</source>
        <translation>WiFi密码</translation>
    </message>
    <message>
        <source>Default error</source>
        <translation>默认错误</translation>
    </message>
    <message>
        <source>Generate QR Code</source>
        <translation>生成二维码</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Wifi name is empty</source>
        <translation>WiFi名称为空</translation>
    </message>
    <message>
        <source>Wifi password is empty</source>
        <translation>WiFi密码为空</translation>
    </message>
    <message>
        <source>The Wifi password has 8 to 63 characters</source>
        <translation>WiFi密码为8到63位</translation>
    </message>
</context>
<context>
    <name>WgtPassengerFlowSetting</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure you want to save the settings?</source>
        <translation>确定要保存设置吗？</translation>
    </message>
    <message>
        <source>Start time can not bigger than end time!</source>
        <translation>开始时间不能大于结束时间！</translation>
    </message>
    <message>
        <source>The statistics time is not a time of day!</source>
        <translation>统计时间不是有效的时间！</translation>
    </message>
</context>
<context>
    <name>WgtStorageSetting</name>
    <message>
        <source>Available</source>
        <translation>可用</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Total space:</source>
        <translation>总量：</translation>
    </message>
    <message>
        <source>Remaining space:</source>
        <translation>剩余：</translation>
    </message>
    <message>
        <source>Please waitting...</source>
        <translation>请等待...</translation>
    </message>
    <message>
        <source>Warn</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Format function can not be used when camera is offline</source>
        <translation>设备离线时无法使用格式化功能</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Are you sure you want to format the memory card?</source>
        <translation>确定要格式化存储卡吗？</translation>
    </message>
    <message>
        <source>Are you sure you want to change the record model?</source>
        <translation>确定要修改录制模式吗？</translation>
    </message>
    <message>
        <source>Format SD card successfully!</source>
        <translation>格式化SD卡成功！</translation>
    </message>
    <message>
        <source>Failed to format SD card!</source>
        <translation>格式化SD卡失败！</translation>
    </message>
</context>
<context>
    <name>WgtSensitivitySetting</name>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Sound Sensitivity</source>
        <translation>声音灵敏度</translation>
    </message>
    <message>
        <source>Motion Sensitivity</source>
        <translation>动作灵敏度</translation>
    </message>
</context>
<context>
    <name>DatabaseNotice</name>
    <message>
        <source>The local database cannot be written (the disk may be full or the file read-only): the browsing history of this session will not be saved.</source>
        <translation>本地数据库无法写入（磁盘可能已满或文件只读），本次的浏览记录将不会被保存。</translation>
    </message>
    <message>
        <source>The local database was damaged and has been started afresh; the damaged file was kept beside it.</source>
        <translation>本地数据库已损坏并已重新建立，原文件另存备查。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>PushLinkDownNotice</name>
    <message>
        <source>Pushed alarms such as fire alarms cannot arrive now: reconnecting to the push service</source>
        <translation>火警等推送告警暂时无法送达：正在重新连接推送服务</translation>
    </message>
</context>
<context>
    <name>PushUnavailableNotice</name>
    <message>
        <source>Pushed alarms such as fire alarms cannot be received now: no private folder for the local connection to the push service could be found. The client keeps trying.</source>
        <translation>暂时无法接收火警等推送告警：找不到可用于连接推送服务的私有文件夹。客户端会继续尝试。</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>PageDownloadDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Downloading %1</source>
        <translation>正在下载 %1</translation>
    </message>
    <message>
        <source>Cancelling</source>
        <translation>正在取消</translation>
    </message>
</context>
<context>
    <name>WriteFailureTexts</name>
    <message>
        <source>Snapshot failed: %1</source>
        <translation>截图失败：%1</translation>
    </message>
    <message>
        <source>Start record fail: %1</source>
        <translation>开启录像失败：%1</translation>
    </message>
    <message>
        <source>Start record fail</source>
        <translation>开启录像失败</translation>
    </message>
    <message>
        <source>%1, the recording has ended and could not be kept</source>
        <translation>%1，录像已结束，未能保存</translation>
    </message>
    <message>
        <source>%1, the recording has ended and is saved to %2</source>
        <translation>%1，录像已结束，已保存到 %2</translation>
    </message>
</context>
<context>
    <name>MendedRecordingsNotice</name>
    <message>
        <source>Notice</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The client ended while recording; what was recorded has been kept as %1</source>
        <translation>客户端上次在录像时意外退出，已录下的内容已保存为 %1</translation>
    </message>
    <message>
        <source>The client ended while recording; what was recorded has been kept in %1 as %2 and %3 more files</source>
        <translation>客户端上次在录像时意外退出，已录下的内容已保存在 %1：%2 等另外 %3 个文件</translation>
    </message>
</context>
</TS>
